// The solo copies the development backend offers: three chapters, their copies with
// their costs, stars and prizes, and each chapter's three star boxes. Copy ids are
// chapter × 100 + place (the art's frames are named by them); item ids are those of
// res/data/items.json.
#include "devserver/features/SoloCopies.h"

namespace devserver {

namespace {
constexpr const char* kStars = "<font color='0xff33ff04'>通关副本</font>|"
                               "<font color='0xffffd700'>剩余血量高于50%</font>|"
                               "<font color='0xffff4040'>60秒内通关</font>";
constexpr const char* kTwoStars = "<font color='0xff33ff04'>通关副本</font>|"
                                  "<font color='0xffffd700'>剩余血量高于50%</font>";
} // namespace

const std::vector<SoloCopies::Chapter>& SoloCopies::chapters()
{
    static const std::vector<Chapter> kChapters = {
        {1,
         1,
         {{101, 1, 3, 6, 5, 3, kStars, {{406, 1}, {1001, 2}}},
          {102, 1, 3, 6, 5, 3, kStars, {{406, 2}}},
          {103, 1, 3, 8, 5, 3, kStars, {{406, 2}, {1002, 2}}},
          {104, 1, 2, 8, 5, 3, kTwoStars, {{4001, 1}}}},
         {{3, {{406, 2}}}, {6, {{1001, 5}, {406, 3}}}, {11, {{4001, 2}}}}},
        {2,
         1,
         {{201, 1, 3, 10, 5, 3, kStars, {{406, 2}, {4011, 1}}},
          {202, 1, 3, 10, 5, 3, kStars, {{406, 3}}},
          {203, 1, 3, 10, 5, 4, kStars, {{4021, 1}}},
          {204, 1, 3, 12, 5, 4, kStars, {{406, 3}, {1002, 3}}},
          {205, 1, 3, 12, 5, 4, kStars, {{4031, 1}, {406, 2}}}},
         {{4, {{406, 3}}}, {9, {{4011, 2}}}, {15, {{7323, 1}}}}},
        {3,
         30,
         {{301, 30, 3, 12, 5, 5, kStars, {{406, 4}}},
          {302, 30, 3, 12, 5, 5, kStars, {{4002, 1}}},
          {303, 32, 3, 14, 5, 5, kStars, {{406, 5}}},
          {304, 34, 3, 14, 5, 5, kStars, {{4012, 1}}},
          {305, 35, 3, 16, 5, 6, kStars, {{7323, 1}, {406, 5}}}},
         {{4, {{406, 4}}}, {9, {{4002, 2}}}, {15, {{7323, 2}}}}},
    };
    return kChapters;
}

} // namespace devserver

#include "core/wire/Cipher.h"
#include "core/game/GameController.h"

#include <gtest/gtest.h>

namespace {

using tolv::GameController;
using tolv::cipher::decodeWithBase64AndDes;
using tolv::cipher::encodeWithDesAndBase64;

TEST(GameCipher, Md5IsLowerCaseHex)
{
    EXPECT_EQ(GameController::getMD5String(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(GameController::getMD5String("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(GameController::getMD5String("中文"), "a7bac2239fcdcb3a067903d8077c4a07");
}

TEST(GameCipher, DesMatchesTheClassicTestVector)
{
    const std::string key("\x13\x34\x57\x79\x9B\xBC\xDF\xF1", 8);
    const std::string plain("\x01\x23\x45\x67\x89\xAB\xCD\xEF", 8);
    // The known block, then a whole block of filling because the text fills its block.
    EXPECT_EQ(encodeWithDesAndBase64(plain, key), "hegTVA8KtAX98uF0SSki+A==");
    EXPECT_EQ(decodeWithBase64AndDes("hegTVA8KtAX98uF0SSki+A==", key), plain);
}

// Vectors made with an independent DES-ECB/PKCS#7 implementation under the key "Tq7LmeRb".
struct Vector {
    std::string plain;
    std::string encoded;
};

class GameCipherVectors : public ::testing::TestWithParam<Vector> {};

TEST_P(GameCipherVectors, EncodesAndDecodes)
{
    const auto& v = GetParam();
    EXPECT_EQ(encodeWithDesAndBase64(v.plain, "Tq7LmeRb"), v.encoded);
    EXPECT_EQ(GameController::decodeWithBase64AndDes(v.encoded, "Tq7LmeRb"), v.plain);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, GameCipherVectors,
    ::testing::Values(Vector{"", "MAEW8ssoPgI="}, Vector{"{\"a\":1}", "HgXdK/JHYN8="},
                      Vector{"{\"gamegateip\":\"127.0.0.1\",\"hotup\":\"true\"}",
                             "yJH6ftK/MDeir6KzMpFru2ZgF/LTWKcvD3Q9JHv/p73nRILjdn6Iq+O0N/DUS7la"},
                      Vector{"中文测试", "BmEeDqTH5YMHtFyOdMdfpg=="}));

TEST(GameCipher, LineBreaksInBase64AreSkipped)
{
    EXPECT_EQ(decodeWithBase64AndDes("HgXd\nK/JH\r\nYN8=", "Tq7LmeRb"), "{\"a\":1}");
}

struct BadInput {
    const char* what;
    std::string text;
    std::string key;
};

class GameCipherBadInput : public ::testing::TestWithParam<BadInput> {};

TEST_P(GameCipherBadInput, GivesEmptyText)
{
    EXPECT_EQ(decodeWithBase64AndDes(GetParam().text, GetParam().key), "") << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GameCipherBadInput,
    ::testing::Values(BadInput{"empty key", "HgXdK/JHYN8=", ""},
                      BadInput{"short key", "HgXdK/JHYN8=", "Tq7Lme"},
                      BadInput{"long key", "HgXdK/JHYN8=", "Tq7LmeRbX"},
                      BadInput{"four characters in twelve bytes", "HgXdK/JHYN8=", "密钥密钥"},
                      BadInput{"wrong key", "HgXdK/JHYN8=", "12345678"},
                      BadInput{"empty text", "", "Tq7LmeRb"}, BadInput{"not Base64", "!!!!", "Tq7LmeRb"},
                      BadInput{"Base64 cut short", "HgXdK/JHYN8", "Tq7LmeRb"},
                      BadInput{"data after padding", "HgXdK/JHYN8=AAAA", "Tq7LmeRb"},
                      BadInput{"not whole blocks", "QUJD", "Tq7LmeRb"},
                      BadInput{"filling byte too large", "89lAxQ4b6uA=", "Tq7LmeRb"},
                      BadInput{"filling byte zero", "XvrBVHKyPAg=", "Tq7LmeRb"},
                      BadInput{"filling bytes differ", "L+NA12TCB7k=", "Tq7LmeRb"}));

TEST(GameCipher, EncodeRefusesABadKey)
{
    EXPECT_EQ(encodeWithDesAndBase64("text", "short"), "");
}

} // namespace

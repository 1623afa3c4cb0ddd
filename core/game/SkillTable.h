#pragma once
// The static skill table: per job the skills in the order the skill panel lists
// them (normal and meridian skills first, a job's twelve meridian skills last among
// them), read from data/skills.json.
#include <string>
#include <unordered_map>
#include <vector>

namespace tolv {

class SkillStaticInfo {
public:
    int getMagicID() const { return id_; }
    // The system's MagicTag member.
    int getMagicTag() const { return tag_; }
    const std::string& getName() const { return name_; }
    // The description of a level; "" for a level the table does not describe.
    std::string getDes(int level) const;
    // How the skill is learned.
    const std::string& getNoDes() const { return noDes_; }
    // Listed before it is learned.
    bool getIsVisible() const { return visible_; }
    // May be used automatically in a fight.
    bool getIsCanAuto() const { return canAuto_; }
    int getJob() const { return job_; }
    // A MagicKind member.
    int getMagicKind() const { return kind_; }
    // A hero's combo skill: the skill book and how many of it learning takes, and
    // the main player's job it is performed with.
    int getNeedItemID() const { return needItemID_; }
    int getNeedItemCnt() const { return needItemCnt_; }
    int getMasterJob() const { return masterJob_; }
    // A hero's own skill: the hero level at which it comes.
    int getNeedLevel() const { return needLevel_; }

private:
    friend class SkillTable;
    int id_ = 0;
    int job_ = 0;
    int tag_ = 0;
    int kind_ = 0;
    int needItemID_ = 0, needItemCnt_ = 0, masterJob_ = 0, needLevel_ = 0;
    std::string name_;
    std::vector<std::string> des_; // level 0 first
    std::string noDes_;
    bool visible_ = true;
    bool canAuto_ = false;
};

class SkillTable {
public:
    static constexpr const char* kFile = "data/skills.json";
    // Entries kept at most; a longer file is cut (logged).
    static constexpr std::size_t kMaxEntries = 1024;

    // Replaces the table with the file's; a missing or unreadable file leaves it empty
    // (logged), false then. Bad entries are skipped with a log line.
    bool load(const std::string& path);

    int countWithJob(int job) const;
    // None outside 0..countWithJob - 1.
    const SkillStaticInfo* withJobAndIndex(int job, int index) const;
    // None for an id the table lacks.
    const SkillStaticInfo* lookup(int magicID) const;
    // None for an id the table lacks or one of another job.
    const SkillStaticInfo* lookup(int job, int magicID) const;

private:
    std::vector<SkillStaticInfo> entries_;
    std::unordered_map<int, std::vector<std::size_t>> byJob_;
    std::unordered_map<int, std::size_t> byId_;
};

} // namespace tolv

#pragma once
// Sound effects and background music. Playback itself is not wired yet: the manager keeps
// a record of what it was asked to play, which the debug tools and the tests read.
#include <deque>
#include <string>

namespace tolv {

class AudioManager {
public:
    struct Request {
        enum class Kind { SoundEffect, BackgroundMusic, StopBackgroundMusic };
        Kind kind;
        std::string path; // "" for a stop
        bool loop = false;
        bool operator==(const Request&) const = default;
    };
    // The record keeps the most recent requests only, so a long run does not grow it.
    static constexpr std::size_t kRecordLimit = 256;

    static AudioManager* getInstance();
    static void destroyInstance();

    // Off: effects are not played (nor recorded).
    void setEffectsEnabled(bool on) { effectsOn_ = on; }
    bool isEffectsEnabled() const { return effectsOn_; }
    // Off stops the music; a later play only remembers what would play.
    void setMusicEnabled(bool on);
    bool isMusicEnabled() const { return musicOn_; }

    void playSoundEffect(const std::string& path);
    // Replaces the music playing, if any.
    void playBackgroundMusic(const std::string& path, bool loop);
    void stopBackgroundMusic();

    // "" while no music plays.
    const std::string& getBackgroundMusic() const { return music_; }
    bool isBackgroundMusicLooping() const { return musicLoops_; }

    // Oldest first.
    const std::deque<Request>& getRequests() const { return requests_; }
    void clearRequests() { requests_.clear(); }

private:
    AudioManager() = default;
    void record(Request request);
    bool effectsOn_ = true;
    bool musicOn_ = true;

    std::string music_;
    bool musicLoops_ = false;
    std::deque<Request> requests_;
};

} // namespace tolv

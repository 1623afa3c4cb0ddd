#include "core/game/AudioManager.h"

#include <memory>

namespace tolv {

namespace {
std::unique_ptr<AudioManager>& current()
{
    static std::unique_ptr<AudioManager> instance;
    return instance;
}
} // namespace

AudioManager* AudioManager::getInstance()
{
    auto& instance = current();
    if (!instance) instance.reset(new AudioManager());
    return instance.get();
}

void AudioManager::destroyInstance()
{
    current().reset();
}

void AudioManager::playSoundEffect(const std::string& path)
{
    if (effectsOn_) record({Request::Kind::SoundEffect, path, false});
}

void AudioManager::playBackgroundMusic(const std::string& path, bool loop)
{
    music_ = path;
    musicLoops_ = loop;
    if (musicOn_) record({Request::Kind::BackgroundMusic, path, loop});
}

void AudioManager::setMusicEnabled(bool on)
{
    if (on == musicOn_) return;
    musicOn_ = on;
    if (!on)
        record({Request::Kind::StopBackgroundMusic, "", false});
    else if (!music_.empty())
        record({Request::Kind::BackgroundMusic, music_, musicLoops_});
}

void AudioManager::stopBackgroundMusic()
{
    music_.clear();
    musicLoops_ = false;
    record({Request::Kind::StopBackgroundMusic, "", false});
}

void AudioManager::record(Request request)
{
    if (requests_.size() == kRecordLimit) requests_.pop_front();
    requests_.push_back(std::move(request));
}

} // namespace tolv

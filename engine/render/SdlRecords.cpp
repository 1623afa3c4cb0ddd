// Nodes that did not change since the last frame are not walked again: their
// commands are taken from the last frame's record, as they were recorded.
#include "engine/render/Font.h"
#include "engine/render/SdlRendererImpl.h"
#include "engine/scene/DrawRequest.h"

#include <algorithm>

namespace engine {

void SdlRenderer::Impl::startRecord()
{
    const uint64_t fonts = FontRegistry::getInstance().generation();
    // Whatever the record was drawn under must hold still: the screen's mapping, the
    // fonts, the caches (a purge sets fullNext) and nothing changed unknown to nodes.
    replayable = lastRecordFrame != 0 && lastRecordFrame == recordFrame && !fullNext && !recordBroken &&
                 recordEverything == DrawRequest::everything && recordFonts == fonts && recordView == view;
    ++recordFrame;
    recordEverything = DrawRequest::everything;
    recordFonts = fonts;
    recordView = view;
    freshDepth = 0;
}

void SdlRenderer::Impl::keepRecord()
{
    // Called once lastRecorded holds this frame's commands as recorded.
    std::swap(lastRecordedCovers, recordedCovers);
    lastRecordFrame = recordFrame;
    recordTextures.clear();
    for (const Cmd& c : lastRecorded)
        if (c.texture) recordTextures.push_back(c.texture);
    std::sort(recordTextures.begin(), recordTextures.end());
    recordTextures.erase(std::unique(recordTextures.begin(), recordTextures.end()), recordTextures.end());
}

bool SdlRenderer::Impl::sameClip(const DrawRecord& record) const
{
    if (clips.empty()) return !record.clipped;
    const SDL_Rect& c = clips.back();
    return record.clipped && record.clip[0] == c.x && record.clip[1] == c.y && record.clip[2] == c.w &&
           record.clip[3] == c.h;
}

bool SdlRenderer::drawAgain(DrawRecord& record, const AffineTransform& world, float opacity)
{
    Impl& m = *impl_;
    if (!m.replayable || m.direct || m.freshDepth > 0 || record.frame == 0 || record.frame != m.lastRecordFrame)
        return false;
    if (record.opacity != opacity || record.world != world || !m.sameClip(record)) return false;
    if (record.from > record.to || record.to > m.lastRecorded.size() || record.coversFrom > record.coversTo ||
        record.coversTo > m.lastRecordedCovers.size())
        return false;
    const size_t base = m.cmds.size();
    for (uint32_t i = record.from; i < record.to; ++i) {
        m.cmds.push_back(m.lastRecorded[i]);
        m.cmds.back().order = m.cmds.size() - 1;
    }
    const size_t coversBase = m.covers.size();
    for (uint32_t i = record.coversFrom; i < record.coversTo; ++i) {
        Impl::Cover c = m.lastRecordedCovers[i];
        c.before = c.before - record.from + base;
        m.covers.push_back(c);
    }
    record.frame = m.recordFrame;
    record.from = uint32_t(base);
    record.to = uint32_t(m.cmds.size());
    record.coversFrom = uint32_t(coversBase);
    record.coversTo = uint32_t(m.covers.size());
    return true;
}

void SdlRenderer::beginRecord(DrawRecord& record, const AffineTransform& world, float opacity, bool fresh)
{
    Impl& m = *impl_;
    if (fresh) ++m.freshDepth;
    // Painted into a picture, nothing is recorded.
    record.frame = m.direct ? 0 : m.recordFrame;
    record.from = uint32_t(m.cmds.size());
    record.coversFrom = uint32_t(m.covers.size());
    record.world = world;
    record.opacity = opacity;
    record.clipped = !m.clips.empty();
    const SDL_Rect c = record.clipped ? m.clips.back() : SDL_Rect{};
    record.clip[0] = c.x, record.clip[1] = c.y, record.clip[2] = c.w, record.clip[3] = c.h;
}

void SdlRenderer::endRecord(DrawRecord& record, bool fresh)
{
    Impl& m = *impl_;
    if (fresh && m.freshDepth > 0) --m.freshDepth;
    if (m.direct || record.frame != m.recordFrame) {
        record.frame = 0;
        return;
    }
    record.to = uint32_t(m.cmds.size());
    record.coversTo = uint32_t(m.covers.size());
}

} // namespace engine

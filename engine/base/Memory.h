#pragma once
// Memory the allocator holds freed but keeps mapped goes back to the system:
// after a screen change the old screen's pictures, layouts and texts leave holes
// that would otherwise stay resident. No-ops where the allocator has no such controls.
namespace engine {

// Called first thing in main: large blocks (decoded pictures) are mapped on their
// own and unmapped when freed, and the heap's free top goes back past a small size,
// instead of thresholds that grow with every large block freed.
void holdLittleFreeMemory();

// Returns free heap memory to the system, holes inside the heap too.
void releaseFreeMemory();

} // namespace engine

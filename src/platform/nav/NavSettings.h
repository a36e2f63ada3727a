#pragma once
// How a navigation mesh is built: the agent it is built for and the voxel grid it is sampled on.
// Every field but `threads` is part of the cache key, so changing one rebuilds cached meshes.
namespace zk {

struct NavSettings {
    float cellSize = 0.5f;     // horizontal voxel size; finer is more exact and slower to build
    float cellHeight = 0.2f;   // vertical voxel size
    float agentRadius = 0.5f;  // the mesh keeps this far from walls
    float agentHeight = 2.0f;  // lowest ceiling an agent passes under
    float agentMaxClimb = 0.4f;  // highest step an agent walks up
    float agentMaxSlope = 45.0f; // steepest walkable slope, degrees
    int tileSize = 64;           // cells along a tile side; grown when a map has too many tiles
    int regionMinSize = 8;       // cells; smaller islands are dropped
    int regionMergeSize = 20;    // cells; smaller regions merge into neighbours
    float edgeMaxLength = 12.0f; // units; longer border edges are split
    float edgeMaxError = 1.3f;   // cells; how far a simplified border may stray
    float detailSampleDistance = 6.0f; // cells; 0 keeps polygons flat
    float detailSampleMaxError = 1.0f; // cell heights
    int threads = 0;             // tile builders; 0 picks from the machine (at most 8)
};

} // namespace zk

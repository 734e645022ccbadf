#pragma once
// Horizontal fill of a picture (bars): only the part of the mesh left of a vertical line is
// kept. Triangles that cross the line are cut along it, with their colours interpolated at the
// cut, so the kept part covers exactly the area left of the line.

#include "platform/render/picture.h"

namespace fb {

// The mesh x (pixels from the centre) where a fill fraction of the picture's native width
// ends: -width/2 for 0, +width/2 for 1. The fraction is clamped to 0..1.
float fill_cut_x(const Picture& picture, float fill);

// The part of `mesh` with x <= cut_x.
PictureMesh clip_mesh_left_of(const PictureMesh& mesh, float cut_x);

}  // namespace fb

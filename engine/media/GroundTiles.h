#pragma once
// The triangles of one square tile of a ground grid at a coarser level of detail: inside,
// only every step-th row and column of vertices; the tile's border keeps every vertex, so
// tiles of any step meet edge to edge without a crack. Drawing back ends use it to spend
// fewer, larger triangles on ground far from the eye.

#include <vector>

namespace fh {

// Vertices are numbered row by row, `row_length` to a row. The tile spans the cells of
// rows [row_from, row_to) and columns [column_from, column_to); the step is 1, 2 or 4, and one
// that does not divide both spans falls back to the next smaller that does. Triangles go in
// the grid's own winding: (r, c) → (r + 1, c) → (r, c + 1) for the first of a fine cell.
void push_ground_tile(std::vector<unsigned>& indices, int row_length, int row_from, int row_to, int column_from,
                      int column_to, int step);

}  // namespace fh

#include "engine/media/GroundTiles.h"

namespace fh {

void push_ground_tile(std::vector<unsigned>& indices, int row_length, int row_from, int row_to, int column_from,
                      int column_to, int step) {
    const int rows = row_to - row_from, columns = column_to - column_from;
    if (rows <= 0 || columns <= 0 || row_length <= 0) return;
    step = step > 4 ? 4 : step;  // a border cell's ring holds 4 × step vertices
    while (step > 1 && (rows % step != 0 || columns % step != 0)) step /= 2;
    if (step < 1) step = 1;
    auto at = [row_length](int r, int c) { return static_cast<unsigned>(r * row_length + c); };
    // The perimeter of a cell on the border, in the winding's order: down its left side,
    // along its bottom, up its right side, back along its top.
    unsigned ring[16];
    for (int r = row_from; r < row_to; r += step)
        for (int c = column_from; c < column_to; c += step) {
            const bool top = r == row_from, bottom = r + step == row_to;
            const bool left = c == column_from, right = c + step == column_to;
            if (step == 1 || !(top || bottom || left || right)) {
                const unsigned a = at(r, c), b = at(r, c + step), d = at(r + step, c), e = at(r + step, c + step);
                indices.insert(indices.end(), {a, d, b, b, d, e});
                continue;
            }
            // A border cell fans from its middle vertex over every vertex of its border sides.
            int n = 0;
            for (int k = 0; k < step; k += left ? 1 : step) ring[n++] = at(r + k, c);
            for (int k = 0; k < step; k += bottom ? 1 : step) ring[n++] = at(r + step, c + k);
            for (int k = step; k > 0; k -= right ? 1 : step) ring[n++] = at(r + k, c + step);
            for (int k = step; k > 0; k -= top ? 1 : step) ring[n++] = at(r, c + k);
            const unsigned middle = at(r + step / 2, c + step / 2);
            for (int i = 0; i < n; ++i) indices.insert(indices.end(), {middle, ring[i], ring[(i + 1) % n]});
        }
}

}  // namespace fh

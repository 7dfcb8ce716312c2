/*
 * Supplies static ground as a grid of heights to the physics shape, the bounds, the world
 * triangles and the height query. All four read samples(), which returns the listed heights or
 * else makes hills once and keeps them in made_. Edits to the hill fields therefore show only
 * after forget_made() has emptied that cache. The triangles and height_at() split each cell along
 * the same diagonal, and must go on doing so to agree.
 */
#include "engine/physics/TerrainCollider.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace fh {

namespace {

// Far beyond any hunt terrain; keeps a typo from asking for gigabytes.
constexpr long long max_samples = 16LL * 1024 * 1024;

// A SplitMix64 step: it advances the caller's state and returns a scrambled copy, so equal states
// give equal sequences. The unsigned arithmetic is meant to wrap.
std::uint64_t split_mix(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Keeps the top 24 bits, which a float holds exactly, so the result lies in [0, 1) and never
// rounds up to 1.
float unit(std::uint64_t& state) { return static_cast<float>(split_mix(state) >> 40) / static_cast<float>(1 << 24); }

}  // namespace

const TypeInfo& TerrainCollider::static_type() {
    return define_type<TerrainCollider>("TerrainCollider", [](auto& t) {
        t.template base<Collider>();
        t.field("columns", &TerrainCollider::columns);
        t.field("rows", &TerrainCollider::rows);
        t.field("cell_size", &TerrainCollider::cell_size);
        t.field("heights", &TerrainCollider::heights);
        t.field("base_height", &TerrainCollider::base_height);
        t.field("hill_height", &TerrainCollider::hill_height);
        t.field("hill_size", &TerrainCollider::hill_size);
        t.field("seed", &TerrainCollider::seed);
    });
}

const std::vector<float>& TerrainCollider::samples() const {
    // Listed heights win whatever their count, so code that indexes by row and column must compare
    // the size first.
    if (!heights.empty()) return heights;
    if (!made_.empty()) return made_;
    if (columns < 2 || rows < 2 || static_cast<long long>(columns) * rows > max_samples) return made_;  // the shape check says why
    made_.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), base_height);
    if (hill_height == 0) return made_;
    // Negated so that NaN lands here too. made_ is already filled with the base height, so the
    // flat ground is cached and the message isn't repeated on each call.
    if (!(std::isfinite(hill_size) && hill_size > 0)) {
        log_line("TerrainCollider on " + object().path() + ": hill_size must be above 0; the ground is flat");
        return made_;
    }
    // Three long waves at seeded headings and phases: smooth rises and dips, never a cliff.
    struct Wave {
        float kx, kz, phase, weight;
    };
    // Going through uint32 gives negative seeds a well-defined value.
    std::uint64_t state = static_cast<std::uint64_t>(static_cast<std::uint32_t>(seed)) * 0x2545F4914F6CDD1Dull + 1;
    const float lengths[3] = {2.0f, 1.3f, 3.4f};
    const float weights[3] = {1.0f, 0.5f, 0.35f};
    Wave waves[3];
    float total = 0;
    for (int k = 0; k < 3; ++k) {
        // Each wave draws its heading first and its phase second. Changing the order or number of
        // draws would change the ground of every existing seed.
        const float heading = unit(state) * 2 * std::numbers::pi_v<float>;
        // Radians per metre. With hill_size 50 the first wave is 100 m long, so its rise is about
        // 50 m wide.
        const float k_len = 2 * std::numbers::pi_v<float> / (hill_size * lengths[k]);
        waves[k] = {std::cos(heading) * k_len, std::sin(heading) * k_len, unit(state) * 2 * std::numbers::pi_v<float>,
                    weights[k]};
        total += weights[k];
    }
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const float x = static_cast<float>(c) * cell_size, z = static_cast<float>(r) * cell_size;
            float sum = 0;
            for (const Wave& w : waves) sum += w.weight * std::sin(w.kx * x + w.kz * z + w.phase);
            // Dividing by the summed weights keeps the waves within -1 to 1, so base 0 and
            // hill_height 3 stay between -3 and 3.
            made_[static_cast<std::size_t>(r) * columns + c] = base_height + hill_height * sum / total;
        }
    return made_;
}

Shape TerrainCollider::make_shape(Vec3 s) const {
    HeightField f;
    f.columns = columns;
    f.rows = rows;
    f.cell_size = cell_size * std::fabs(s.x);
    // A copy, so the scaling below leaves the cached or listed heights alone.
    f.heights = samples();
    for (float& h : f.heights) h *= s.y;
    return Shape::height_field(std::move(f), scale(center, s));
}

void TerrainCollider::local_bounds(Vec3& middle, Vec3& half) const {
    const std::vector<float>& h = samples();
    float lo = 0, hi = 0;
    if (!h.empty()) {
        auto [a, b] = std::minmax_element(h.begin(), h.end());
        lo = *a;
        hi = *b;
    }
    // The grid starts at its corner, so the middle is half the size away: 65 columns 1 m apart
    // span 64 m, with the middle at x = 32.
    const Vec3 size{std::max(columns - 1, 0) * cell_size, hi - lo, std::max(rows - 1, 0) * cell_size};
    half = size * 0.5f;
    middle = center + Vec3{half.x, (lo + hi) * 0.5f, half.z};
}

void TerrainCollider::world_triangles(std::vector<Vec3>& out_vertices, std::vector<int>& out_indices) const {
    const std::vector<float>& h = samples();
    if (columns < 2 || rows < 2 || h.size() != static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows)) return;
    const Transform& t = transform();
    const Vec3 pos = t.position(), s = t.lossy_scale();
    const Quat rot = t.rotation();
    // The output may already hold other geometry, so indices count from its present end.
    const int base = static_cast<int>(out_vertices.size());
    out_vertices.reserve(out_vertices.size() + h.size());
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            Vec3 local = center + Vec3{c * cell_size, h[static_cast<std::size_t>(r) * columns + c], r * cell_size};
            out_vertices.push_back(pos + rot * scale(local, s));
        }
    // Each quad split from corner (c + 1, r) to (c, r + 1), as the physics grid is.
    out_indices.reserve(out_indices.size() + static_cast<std::size_t>(columns - 1) * (rows - 1) * 6);
    for (int r = 0; r + 1 < rows; ++r)
        for (int c = 0; c + 1 < columns; ++c) {
            // a and b lie on row r, d and e on the next. With 3 columns and base 0, the cell at r
            // = 1, c = 0 has corners 3, 4, 6 and 7.
            const int a = base + r * columns + c, b = a + 1, d = a + columns, e = d + 1;
            out_indices.insert(out_indices.end(), {a, b, d, b, e, d});
        }
}

std::optional<float> TerrainCollider::height_at(Vec3 world_point) const {
    const std::vector<float>& h = samples();
    if (columns < 2 || rows < 2 || !(cell_size > 0) ||
        h.size() != static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows))
        return std::nullopt;
    const Transform& t = transform();
    const Vec3 local = t.inverse_transform_point(world_point) - center;
    const float gx = local.x / cell_size, gz = local.z / cell_size;
    // Written as a negated range test so that NaN also counts as off the grid.
    if (!(gx >= 0 && gz >= 0 && gx <= columns - 1 && gz <= rows - 1)) return std::nullopt;
    // A point on the far edge belongs to the last cell: with 65 columns, gx = 64 gives c = 63 and
    // fx = 1.
    const int c = std::min(static_cast<int>(gx), columns - 2), r = std::min(static_cast<int>(gz), rows - 2);
    const float fx = gx - c, fz = gz - r;
    auto at = [&](int cc, int rr) { return h[static_cast<std::size_t>(rr) * columns + cc]; };
    // Interpolates on the triangle that holds the point. With corner heights 1, 3 along x and 2
    // along z, fx = 0.5 and fz = 0.25 give 1 + 1 + 0.25 = 2.25.
    float y;
    if (fx + fz <= 1)
        y = at(c, r) + (at(c + 1, r) - at(c, r)) * fx + (at(c, r + 1) - at(c, r)) * fz;
    else
        y = at(c + 1, r + 1) + (at(c, r + 1) - at(c + 1, r + 1)) * (1 - fx) + (at(c + 1, r) - at(c + 1, r + 1)) * (1 - fz);
    return t.transform_point(center + Vec3{local.x, y, local.z}).y;
}

}  // namespace fh

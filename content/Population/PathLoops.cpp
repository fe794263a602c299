/*
 * Turns a list of positions into a closed ring of linked scene objects, and produces one such list
 * for a rectangle with cut corners. RectanglePath only computes positions, so its result can be
 * moved or edited before BuildLoop creates objects from it. BuildLoop works in two passes: the
 * first creates groups and points, the second links and turns the points once their neighbours
 * exist.
 */
#include "content/Population/PathLoops.h"

#include <algorithm>
#include <cmath>

#include "game/Foundation/Utils/Point.h"

namespace Content::Population {

using namespace Engine;
using Quorvale::Utils::PathPointSpawner;
using Quorvale::Utils::Point;

std::vector<PathPointSpawner*> BuildLoop(Scene& s, const std::string& name,
                                         const std::vector<Vector3>& at, bool twoWay,
                                         int groupSize) {
    std::vector<PathPointSpawner*> groups;
    // A single position would become its own neighbour, and a group size of 0 would keep the group
    // loop below from ending.
    if (at.size() < 2 || groupSize < 1)
        return groups;
    std::vector<Point*> points;
    const int n = static_cast<int>(at.size());
    // With 10 positions and groups of 4, the groups start at 0, 4 and 8, and the last one holds 2.
    for (int g = 0; g * groupSize < n; ++g) {
        GameObject* group = GameObject::Create(name + std::to_string(g), &s);
        auto* spawner = group->AddComponent<PathPointSpawner>();
        const int from = g * groupSize, to = std::min(n, from + groupSize);
        Vector3 mean(0);
        for (int i = from; i < to; ++i)
            mean += at[static_cast<std::size_t>(i)];
        // The group is moved before its points are attached; moving it afterwards would carry them
        // off their positions.
        group->transform()->SetPosition(mean / static_cast<float>(to - from));
        for (int i = from; i < to; ++i) {
            GameObject* p = GameObject::Create(name + "_P" + std::to_string(i), &s);
            p->transform()->SetParent(group->transform(), false);
            p->transform()->SetPosition(at[static_cast<std::size_t>(i)]);
            points.push_back(p->AddComponent<Point>());
            spawner->objects.emplace_back(p->transform());
        }
        groups.push_back(spawner);
    }
    // The modulo closes the ring across group borders. Adding n before subtracting keeps the index
    // from going negative: with 8 points, point 0 gets point 7 as its previous one.
    for (int i = 0; i < n; ++i) {
        Point* p = points[static_cast<std::size_t>(i)];
        Point* next = points[static_cast<std::size_t>((i + 1) % n)];
        p->nextPoint = next;
        if (twoWay)
            p->previousPoint = points[static_cast<std::size_t>((i + n - 1) % n)];
        const Vector3 d = next->transform()->position() - p->transform()->position();
        // Two equal neighbouring positions give no direction to look in, so such a point keeps its
        // rotation.
        if (SqrMagnitude(d) > 0)
            p->transform()->SetRotation(LookRotation(d, Vec3::up));
    }
    return groups;
}

std::vector<Vector3> RectanglePath(float halfX, float halfZ, float step, bool clockwise, float y) {
    // Corners counter-clockwise from above (+X right, +Z up the page), cut at 45 degrees so
    // that cars round them.
    const float cut = std::min({3.0f, halfX * 0.3f, halfZ * 0.3f});
    // The cut never exceeds 30% of the shorter half side, so every straight side keeps some
    // length: half sides of 20 and 5 give min(3, 6, 1.5) = 1.5.
    const std::vector<Vector3> corners = {{halfX - cut, y, -halfZ},  {halfX, y, -halfZ + cut},
                                          {halfX, y, halfZ - cut},   {halfX - cut, y, halfZ},
                                          {-halfX + cut, y, halfZ},  {-halfX, y, halfZ - cut},
                                          {-halfX, y, -halfZ + cut}, {-halfX + cut, y, -halfZ}};
    std::vector<Vector3> out;
    const std::size_t n = corners.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Vector3 a = corners[i], b = corners[(i + 1) % n];
        // A 10 m edge with a step of 4 gives ceil(2.5) = 3 pieces, with points at 0, 3.33 and
        // 6.67. The edge's end is left to the next edge, which starts there, so no corner appears
        // twice. The step must be above zero.
        const int pieces = std::max(1, static_cast<int>(std::ceil(Magnitude(b - a) / step)));
        for (int k = 0; k < pieces; ++k)
            out.push_back(a + (b - a) * (static_cast<float>(k) / static_cast<float>(pieces)));
    }
    if (clockwise)
        std::reverse(out.begin(), out.end());
    return out;
}

}  // namespace Content::Population

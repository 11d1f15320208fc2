#!/usr/bin/env python3
"""Writes content/pieces/bowl.obj, the bowl course piece: run it from the repository's root.

The piece, in its own frame (entry on the origin, running along +z, +y up, +x to the left):
a funnel from the course's width of 6 down to a chute 3 wide, which carries the balls over the
rim of a cone-shaped bowl and drops them in a little off its centre, so that they swirl round
the hole at the bottom and fall through it into a tray under the bowl. Aimed much further off
the centre, a lone ball orbits for seconds before it drains. The tray's open front is the exit,
4 wide. The objects are named as the course format wants them:
"checkpoint1" across the chute, "checkpoint2" across the tray, "finish" and "end" in the tray,
"exit" at its front; everything else is the surface.
"""

import math
import pathlib

ENTRY_WIDTH = 6.0
CHUTE_WIDTH = 3.0
FUNNEL_LENGTH = 4.0
SLOPE = math.radians(8.0)
RIM_RADIUS = 4.5
HOLE_RADIUS = 1.5
CONE = math.radians(22.0)
OFFSET = 0.5  # the bowl's centre lies this far left of the chute's centre line
WALL = 1.5
TRAY_DROP = 2.0
TRAY_HALF_WIDTH = 2.0
TRAY_SLOPE = math.radians(5.0)
SIDES = 48
UP = (0, 1, 0)


class Obj:
    def __init__(self):
        self.lines = ["# Ball Race course piece: a bowl that drains into a tray (tools/make_bowl_piece.py)"]
        self.count = 0
        self.points = []

    def vertex(self, p):
        self.lines.append("v %.4f %.4f %.4f" % p)
        self.count += 1
        self.points.append(p)
        return self.count

    def object(self, name):
        self.lines.append("o " + name)

    def quad(self, a, b, c, d, facing):
        """A face wound counter-clockwise seen from the side of `facing`."""
        pa, pb, pc = (self.points[i - 1] for i in (a, b, c))
        u = [pb[i] - pa[i] for i in range(3)]
        v = [pc[i] - pa[i] for i in range(3)]
        normal = (u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0])
        if sum(normal[i] * facing[i] for i in range(3)) < 0:
            a, b, c, d = d, c, b, a
        self.lines.append("f %d %d %d %d" % (a, b, c, d))

    def tri(self, a, b, c):
        self.lines.append("f %d %d %d" % (a, b, c))

    def box(self, name, lo, hi):
        self.object(name)
        v = [self.vertex((x, y, z)) for x in (lo[0], hi[0]) for y in (lo[1], hi[1]) for z in (lo[2], hi[2])]
        faces = (((0, 1, 3, 2), (-1, 0, 0)), ((4, 6, 7, 5), (1, 0, 0)), ((0, 4, 5, 1), (0, -1, 0)),
                 ((2, 3, 7, 6), (0, 1, 0)), ((0, 2, 6, 4), (0, 0, -1)), ((1, 5, 7, 3), (0, 0, 1)))
        for (a, b, c, d), outward in faces:
            self.quad(v[a], v[b], v[c], v[d], outward)


def main():
    obj = Obj()
    fall = math.tan(SLOPE)

    # Funnel and chute: straight on along +z, falling at the slope.
    centre_z = FUNNEL_LENGTH + math.sqrt(RIM_RADIUS ** 2 - OFFSET ** 2)
    chute_end = FUNNEL_LENGTH + 1.0
    stations = [(0.0, ENTRY_WIDTH), (FUNNEL_LENGTH, CHUTE_WIDTH), (chute_end, CHUTE_WIDTH)]
    obj.object("chute")
    edges = []
    for z, width in stations:
        y = -z * fall
        edges.append((obj.vertex((-width / 2, y, z)), obj.vertex((width / 2, y, z)),
                      obj.vertex((-width / 2, y - 0.3, z)), obj.vertex((width / 2, y - 0.3, z)),
                      obj.vertex((-width / 2, y + WALL, z)), obj.vertex((width / 2, y + WALL, z))))
    for a, b in zip(edges, edges[1:]):
        obj.quad(a[0], b[0], b[1], a[1], UP)           # floor
        obj.quad(a[2], b[2], b[4], a[4], (1, 0, 0))    # right wall, facing the middle
        obj.quad(a[3], a[5], b[5], b[3], (-1, 0, 0))   # left wall

    # The bowl: its rim lies a wall's height under the chute where the chute crosses it.
    chute_y_at_rim = -FUNNEL_LENGTH * fall
    rim_y = chute_y_at_rim - WALL - 0.2
    cx, cz = OFFSET, centre_z

    def ring(radius, y):
        return [obj.vertex((cx + radius * math.cos(2 * math.pi * i / SIDES), y,
                            cz + radius * math.sin(2 * math.pi * i / SIDES))) for i in range(SIDES)]

    obj.object("bowl")
    rings = []
    radii = [RIM_RADIUS - (RIM_RADIUS - HOLE_RADIUS) * k / 6 for k in range(7)]
    for r in radii:
        rings.append(ring(r, rim_y - (RIM_RADIUS - r) * math.tan(CONE)))
    for outer, inner in zip(rings, rings[1:]):
        for i in range(SIDES):
            j = (i + 1) % SIDES
            obj.quad(outer[i], outer[j], inner[j], inner[i], UP)
    obj.object("rim")
    bottom = ring(RIM_RADIUS, rim_y - 0.3)
    top = ring(RIM_RADIUS, rim_y + WALL)
    for i in range(SIDES):
        j = (i + 1) % SIDES
        angle = 2 * math.pi * (i + 0.5) / SIDES
        obj.quad(bottom[i], bottom[j], top[j], top[i], (-math.cos(angle), 0, -math.sin(angle)))

    # The tray under the hole, open at the front.
    hole_y = rim_y - (RIM_RADIUS - HOLE_RADIUS) * math.tan(CONE)
    tray_y = hole_y - TRAY_DROP
    back, front = cz - 2.0, cz + RIM_RADIUS
    tray_wall = TRAY_DROP + 0.2
    def tray_floor_y(z):
        return tray_y - (z - back) * math.tan(TRAY_SLOPE)
    lx, rx = cx + TRAY_HALF_WIDTH, cx - TRAY_HALF_WIDTH
    obj.object("tray")
    f = [obj.vertex((x, tray_floor_y(z), z)) for z in (back, front) for x in (rx, lx)]
    obj.quad(f[0], f[2], f[3], f[1], UP)
    for x, inward in ((rx, 1), (lx, -1)):
        w = [obj.vertex((x, tray_floor_y(z) + dy, z)) for z in (back, front) for dy in (-0.3, tray_wall)]
        obj.quad(w[0], w[2], w[3], w[1], (inward, 0, 0))
    b = [obj.vertex((x, tray_floor_y(back) + dy, back)) for x in (rx, lx) for dy in (-0.3, tray_wall)]
    obj.quad(b[0], b[2], b[3], b[1], (0, 0, 1))

    # Volumes.
    gate_z = FUNNEL_LENGTH / 2
    obj.box("checkpoint1", (-ENTRY_WIDTH / 2, -gate_z * fall, gate_z - 0.1),
            (ENTRY_WIDTH / 2, -gate_z * fall + 2.5, gate_z + 0.1))
    gate_z = cz + 2.2
    obj.box("checkpoint2", (rx, tray_floor_y(gate_z), gate_z - 0.1), (lx, tray_floor_y(gate_z) + 2.0, gate_z + 0.1))
    finish_z = cz + 3.3
    obj.box("finish", (rx, tray_floor_y(finish_z), finish_z - 0.25), (lx, tray_floor_y(finish_z) + 2.0, finish_z + 0.25))
    end_z = front - 0.25
    obj.box("end", (rx - 0.2, tray_floor_y(end_z) - 0.3, end_z - 0.25), (lx + 0.2, tray_floor_y(end_z) + 1.5, end_z + 0.25))
    obj.box("exit", (cx - 0.1, tray_floor_y(front), front - 0.1), (cx + 0.1, tray_floor_y(front) + 0.1, front + 0.1))

    out = pathlib.Path("content/pieces/bowl.obj")
    out.write_text("\n".join(obj.lines) + "\n")


if __name__ == "__main__":
    main()

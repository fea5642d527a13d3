"""A small 3-D cat rig, rasterised without anti-aliasing into 42x42 cells.

The cat is made of ellipsoids and chains of spheres in "cat space" (x towards
the tail, y downwards, z towards the viewer when the cat faces left, ground
at y = 0). A pose places those parts; a view turns the whole cat about the
vertical axis and puts it in the cell. Each pixel centre takes the nearest
surface under it (orthographic, so every cell has the same scale), and the
colour comes from the part's material, a three-step light ramp and simple
tabby markings worked out in the part's own frame. Faces get small
hand-drawn stamps at the projected eye, nose and mouth points, which keeps
them crisp at any head angle.
"""
import math

CELL = 42

# Palette keys -> RGB. The order is the colour table order of the sheet.
PALETTE = [
    ('key', (255, 255, 0)),       # background, never used by the cat
    ('paper', (255, 255, 255)),   # unused cells, eye glints, teeth
    ('outline', (44, 28, 30)),    # silhouette line and pupils
    ('line', (138, 66, 34)),      # lines inside the silhouette
    ('stripe', (190, 96, 40)),    # tabby stripes
    ('fur_d', (214, 118, 52)),    # ginger in shadow
    ('fur', (240, 152, 72)),      # ginger
    ('fur_l', (252, 196, 124)),   # ginger in light
    ('white', (252, 246, 236)),   # chest, muzzle, paws
    ('white_d', (214, 204, 204)), # white fur in shadow
    ('pink', (240, 146, 158)),    # nose, inner ears, pads
    ('eye', (140, 204, 72)),      # iris
    ('mouth', (150, 38, 52)),     # open mouth
    ('tongue', (226, 92, 118)),   # tongue
    ('eye_d', (70, 128, 40)),     # iris rim / half-shut lid shade
    ('grey', (128, 128, 128)),    # reserved for the film strip artwork
]
KEY_INDEX = {name: i for i, (name, _) in enumerate(PALETTE)}
RGB = {name: rgb for name, rgb in PALETTE}

LIGHT = None  # set below


def norm(v):
    n = math.sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2])
    return (v[0] / n, v[1] / n, v[2] / n) if n > 1e-9 else (0.0, 0.0, 0.0)


LIGHT = norm((-0.45, -0.8, 0.55))


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def mul(a, k):
    return (a[0] * k, a[1] * k, a[2] * k)


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def lerp(a, b, t):
    if isinstance(a, tuple):
        return tuple(x + (y - x) * t for x, y in zip(a, b))
    return a + (b - a) * t


# Matrices are tuples of three rows; vectors are columns.
IDENT = ((1, 0, 0), (0, 1, 0), (0, 0, 1))


def mat_vec(m, v):
    return (dot(m[0], v), dot(m[1], v), dot(m[2], v))


def mat_mul(a, b):
    cols = list(zip(*b))
    return tuple(tuple(dot(row, col) for col in cols) for row in a)


def transpose(m):
    return tuple(zip(*m))


def rot_y(deg):
    """Turn about the vertical axis; +90 brings a left-facing cat round to face the viewer."""
    a = math.radians(deg)
    c, s = math.cos(a), math.sin(a)
    return ((c, 0, s), (0, 1, 0), (-s, 0, c))


def rot_z(deg):
    """Turn in the picture plane of a side view; + lifts a left-facing nose."""
    a = math.radians(deg)
    c, s = math.cos(a), math.sin(a)
    return ((c, -s, 0), (s, c, 0), (0, 0, 1))


def rot_x(deg):
    """Turn about the long (x) axis: rolls a left-facing cat onto its side."""
    a = math.radians(deg)
    c, s = math.cos(a), math.sin(a)
    return ((1, 0, 0), (0, c, -s), (0, s, c))


def frame_from(x_axis, down_hint):
    """Orthonormal frame whose columns are x along x_axis, y as near down_hint."""
    x = norm(x_axis)
    y = sub(down_hint, mul(x, dot(down_hint, x)))
    y = norm(y)
    z = cross(x, y)
    return transpose((x, y, z))


class Part:
    """One coloured piece of the cat with a frame for its markings."""

    def __init__(self, name, group, paint, origin=(0, 0, 0), axes=IDENT, far=False):
        self.name = name
        self.group = group        # no lines are drawn between parts of one group
        self.paint = paint        # function(part, local_point, local_normal, u) -> material
        self.origin = origin
        self.axes = axes          # columns are the part's local axes
        self.far = far            # the far-side limbs are a tone darker
        self.prims = []           # ('ell', centre, axes, radii) or ('sph', centre, r, u)
        self.length = 1.0         # chain length, for markings measured along it

    def transformed(self, m, t, k=1.0):
        """This part turned by m, scaled by k and moved by t."""
        p = Part(self.name, self.group, self.paint, add(mul(mat_vec(m, self.origin), k), t),
                 mat_mul(m, self.axes), self.far)
        p.length = self.length * k
        for prim in self.prims:
            if prim[0] == 'ell':
                p.prims.append(('ell', add(mul(mat_vec(m, prim[1]), k), t), mat_mul(m, prim[2]),
                                tuple(r * k for r in prim[3])))
            else:
                p.prims.append(('sph', add(mul(mat_vec(m, prim[1]), k), t), prim[2] * k, prim[3]))
        return p

    def ellipsoid(self, centre, radii, axes=None):
        self.prims.append(('ell', centre, axes if axes is not None else self.axes, radii))
        return self

    def chain(self, points, step=0.35):
        """points: list of (x, y, z, r). A smooth tube through them, ends rounded.

        The curve is kept above the ground (y = 0): a spline through a paw
        on the floor would otherwise dip through it.
        """
        pts = catmull_rom([p[:3] for p in points], [p[3] for p in points])
        pts = [((q[0], min(q[1], -r), q[2]), r) for q, r in pts]
        total = 0.0
        seg = []
        for i in range(len(pts) - 1):
            d = math.dist(pts[i][0], pts[i + 1][0])
            seg.append(d)
            total += d
        self.length = max(total, 1e-6)
        run = 0.0
        for i in range(len(pts) - 1):
            (a, ra), (b, rb) = pts[i], pts[i + 1]
            n = max(1, int(seg[i] / step))
            for k in range(n):
                t = k / n
                self.prims.append(('sph', lerp(a, b, t), lerp(ra, rb, t), (run + seg[i] * t) / total))
            run += seg[i]
        self.prims.append(('sph', pts[-1][0], pts[-1][1], 1.0))
        return self


def catmull_rom(points, radii, per=6):
    """Dense points and radii along a Catmull-Rom curve through the control points."""
    if len(points) < 3:
        return list(zip(points, radii))
    out = []
    P = [points[0]] + list(points) + [points[-1]]
    R = [radii[0]] + list(radii) + [radii[-1]]
    for i in range(1, len(P) - 2):
        for k in range(per):
            t = k / per
            t2, t3 = t * t, t * t * t
            pt = tuple(0.5 * (2 * P[i][j] + (-P[i - 1][j] + P[i + 1][j]) * t
                              + (2 * P[i - 1][j] - 5 * P[i][j] + 4 * P[i + 1][j] - P[i + 2][j]) * t2
                              + (-P[i - 1][j] + 3 * P[i][j] - 3 * P[i + 1][j] + P[i + 2][j]) * t3)
                       for j in range(3))
            out.append((pt, R[i] + (R[i + 1] - R[i]) * t))
    out.append((P[-2], R[-2]))
    return out


class Hit:
    __slots__ = ('depth', 'part', 'normal', 'u', 'point')

    def __init__(self, depth, part, normal, u, point):
        self.depth = depth
        self.part = part
        self.normal = normal
        self.u = u
        self.point = point


def rasterise(parts, size=(CELL, CELL)):
    """Nearest hit per pixel centre, or None."""
    W, H = size
    zbuf = [[None] * W for _ in range(H)]
    for part in parts:
        for prim in part.prims:
            if prim[0] == 'sph':
                _, c, r, u = prim
                x0, x1 = max(0, int(c[0] - r) - 1), min(W - 1, int(c[0] + r) + 1)
                y0, y1 = max(0, int(c[1] - r) - 1), min(H - 1, int(c[1] + r) + 1)
                r2 = r * r
                for py in range(y0, y1 + 1):
                    dy = py + 0.5 - c[1]
                    for px in range(x0, x1 + 1):
                        dx = px + 0.5 - c[0]
                        d2 = dx * dx + dy * dy
                        if d2 > r2:
                            continue
                        dz = math.sqrt(r2 - d2)
                        z = c[2] + dz
                        h = zbuf[py][px]
                        if h is None or z > h.depth:
                            zbuf[py][px] = Hit(z, part, (dx / r, dy / r, dz / r), u, (px + 0.5, py + 0.5, z))
            else:
                _, c, axes, radii = prim
                rmax = max(radii)
                inv = transpose(axes)
                d = mat_vec(inv, (0, 0, -1.0))
                dd = (d[0] / radii[0], d[1] / radii[1], d[2] / radii[2])
                A = dot(dd, dd)
                x0, x1 = max(0, int(c[0] - rmax) - 1), min(W - 1, int(c[0] + rmax) + 1)
                y0, y1 = max(0, int(c[1] - rmax) - 1), min(H - 1, int(c[1] + rmax) + 1)
                top = c[2] + rmax + 1
                for py in range(y0, y1 + 1):
                    for px in range(x0, x1 + 1):
                        q = mat_vec(inv, (px + 0.5 - c[0], py + 0.5 - c[1], top - c[2]))
                        qq = (q[0] / radii[0], q[1] / radii[1], q[2] / radii[2])
                        B = 2 * dot(qq, dd)
                        C = dot(qq, qq) - 1
                        disc = B * B - 4 * A * C
                        if disc < 0:
                            continue
                        t = (-B - math.sqrt(disc)) / (2 * A)
                        z = top - t
                        h = zbuf[py][px]
                        if h is not None and z <= h.depth:
                            continue
                        local = add(q, mul(d, t))
                        nl = (local[0] / radii[0] ** 2, local[1] / radii[1] ** 2, local[2] / radii[2] ** 2)
                        n = norm(mat_vec(axes, nl))
                        zbuf[py][px] = Hit(z, part, n, 0.0, (px + 0.5, py + 0.5, z))
    return zbuf


TONES = {
    'fur': ('fur_l', 'fur', 'fur_d'),
    'white': ('white', 'white', 'white_d'),
    'stripe': ('stripe', 'stripe', 'line'),
}
FLAT = {'pink', 'mouth', 'tongue', 'outline', 'line', 'eye', 'paper', 'white_d', 'fur_d', 'stripe'}


def shade(hit):
    part = hit.part
    local_p = mat_vec(transpose(part.axes), sub(hit.point, part.origin))
    local_n = mat_vec(transpose(part.axes), hit.normal)
    mat = part.paint(part, local_p, local_n, hit.u)
    if mat in TONES:
        lam = dot(hit.normal, LIGHT)
        step = 0 if lam > 0.62 else (1 if lam > -0.1 else 2)
        if part.far:
            step = min(2, step + 1)
        return TONES[mat][step]
    return mat


def neighbours4(x, y, W=CELL, H=CELL):
    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        nx, ny = x + dx, y + dy
        if 0 <= nx < W and 0 <= ny < H:
            yield nx, ny


def neighbours8(x, y, W=CELL, H=CELL):
    for dx in (-1, 0, 1):
        for dy in (-1, 0, 1):
            nx, ny = x + dx, y + dy
            if (dx or dy) and 0 <= nx < W and 0 <= ny < H:
                yield nx, ny


def compose(parts, stamps, line_gap=2.2, size=(CELL, CELL)):
    """Render parts, draw inner lines and stamps, then the outline. Returns key rows."""
    W, H = size
    zbuf = rasterise(parts, size)
    img = [['key'] * W for _ in range(H)]
    for y in range(H):
        for x in range(W):
            h = zbuf[y][x]
            if h is not None:
                img[y][x] = shade(h)
    # A pixel just behind a nearer part of another group gets a line: that is
    # what separates a leg from the chest or the chin from the chest.
    lines = []
    for y in range(H):
        for x in range(W):
            h = zbuf[y][x]
            if h is None:
                continue
            for nx, ny in neighbours4(x, y, W, H):
                g = zbuf[ny][nx]
                if g is None or g.part.group == h.part.group:
                    continue
                gap = 0.6 if g.part.group == 'head' else (1.2 if g.part.group.startswith('leg') else line_gap)
                if g.depth > h.depth + gap:
                    lines.append((x, y))
                    break
    for x, y in lines:
        img[y][x] = 'line'
    for stamp in stamps:
        stamp(img, zbuf)
    outline(img)
    return img


OUTLINE_8 = True


def outline(img):
    """Background pixels touching the cat become outline; enclosed holes are filled."""
    H, W = len(img), len(img[0])
    edge = []
    for y in range(H):
        for x in range(W):
            if img[y][x] != 'key':
                continue
            near = neighbours8(x, y, W, H) if OUTLINE_8 else neighbours4(x, y, W, H)
            for nx, ny in near:
                if img[ny][nx] not in ('key', 'outline'):
                    edge.append((x, y))
                    break
    for x, y in edge:
        img[y][x] = 'outline'
    # key pixels not reachable from the cell border would show the desktop
    # through the cat; close them.
    seen = [[False] * W for _ in range(H)]
    todo = [(x, y) for y in range(H) for x in range(W)
            if (x in (0, W - 1) or y in (0, H - 1)) and img[y][x] == 'key']
    for x, y in todo:
        seen[y][x] = True
    while todo:
        x, y = todo.pop()
        for nx, ny in neighbours4(x, y, W, H):
            if not seen[ny][nx] and img[ny][nx] == 'key':
                seen[ny][nx] = True
                todo.append((nx, ny))
    # a hole is filled with the outline colour when it is a chink, with
    # shadowed fur when it is bigger (a gap inside a curled tail, say)
    holes = []
    for y in range(H):
        for x in range(W):
            if img[y][x] == 'key' and not seen[y][x]:
                holes.append((x, y))
    for x, y in holes:
        chink = sum(1 for nx, ny in neighbours4(x, y, W, H) if (nx, ny) in holes) == 0
        img[y][x] = 'outline' if chink else 'fur_d'
    return len(holes)


def put_stamp(img, cx, cy, rows, colours):
    """Hand-drawn rows centred on (cx, cy); '.' leaves the pixel alone."""
    h = len(rows)
    w = len(rows[0])
    x0 = cx - w // 2
    y0 = cy - h // 2
    for j, row in enumerate(rows):
        for i, ch in enumerate(row):
            if ch == '.':
                continue
            x, y = x0 + i, y0 + j
            if 0 <= y < len(img) and 0 <= x < len(img[0]) and img[y][x] != 'key':
                img[y][x] = colours[ch]

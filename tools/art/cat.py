"""The cat: its parts, markings and face, built from a pose.

A pose is a plain dict of points in cat space (see catrig). `build` turns it
into parts and face stamps; `render` views it from a yaw angle and places it
in a 42x42 cell with the ground at row 40 (the outline's row).
"""
import math

from catrig import (Part, add, sub, mul, norm, mat_vec, mat_mul, rot_x, rot_y, rot_z,
                    frame_from, compose, put_stamp, IDENT)

GROUND_ROW = 40.0
CENTRE_X = 21.0
SCALE = 1.12  # cat-space units to pixels


def frac(v):
    return v - math.floor(v)


# ---------------------------------------------------------------- markings

def paint_body(part, p, n, u):
    # ventral side and the bib in front of the shoulders are white
    if n[1] > 0.5:
        return 'white'
    if p[0] < -1.5 and n[0] < -0.25 and n[1] > -0.35:
        return 'white'
    if n[1] < 0.15 and p[0] > -1.0 and frac((p[0] + 1.0) / 4.6) < 0.34:
        return 'stripe'
    return 'fur'


def paint_neck(part, p, n, u):
    if n[0] < -0.3 and n[1] > -0.3:
        return 'white'
    return 'fur'


def paint_skull(part, p, n, u):
    # forehead marks: three short bars running back from the brow
    if n[1] < -0.5 and n[0] < 0.3:
        for centre in (-0.26, 0.0, 0.26):
            if abs(n[2] - centre) < 0.06:
                return 'stripe'
    # cheek bars on the sides of the face
    if abs(n[2]) > 0.75 and -0.1 < n[1] < 0.35 and frac(p[1] / 2.6) < 0.4 and p[0] > -3:
        return 'stripe'
    return 'fur'


def paint_muzzle(part, p, n, u):
    return 'white'


def paint_ear(part, p, n, u):
    # the inner ear faces forward; a ginger rim stays round it
    if n[0] < -0.55 and 0.08 < u < 0.8:
        return 'pink'
    return 'fur'


def paint_leg(part, p, n, u):
    if u > 1.0 - 2.6 / part.length:
        return 'white'
    return 'fur'


def paint_thigh(part, p, n, u):
    if n[1] > 0.6 and n[0] < 0:
        return 'white'
    if n[1] < 0.3 and frac((p[1] + 20) / 4.2) < 0.3 and n[0] > -0.2:
        return 'stripe'
    return 'fur'


def paint_tail(part, p, n, u):
    along = u * part.length
    if u > 1.0 - 2.2 / part.length:
        return 'stripe'
    if u > 0.12 and frac(along / 4.2) < 0.34:
        return 'stripe'
    return 'fur'


# ---------------------------------------------------------------- face stamps

EYE_COLOURS = {'K': 'outline', 'E': 'eye', 'D': 'eye_d', 'W': 'paper', 'L': 'line',
               'F': 'fur', 'P': 'pink', 'M': 'mouth', 'T': 'tongue', 'H': 'white',
               'S': 'stripe', 'd': 'fur_d'}

EYES = {
    # front-on eyes (3 wide); left and right are the picture's sides
    ('open', 'front'): ['KKK', 'EKE', 'EKE'],
    ('open_l', 'front'): ['KKK', 'KEE', 'KEE'],
    ('open_r', 'front'): ['KKK', 'EEK', 'EEK'],
    ('up', 'front'): ['KKK', 'EKE', 'EEE'],
    ('wide', 'front'): ['.K.', 'KWK', 'KKK', '.K.'],
    ('half', 'front'): ['KKK', 'EKE'],
    ('closed', 'front'): ['K.K', '.K.'],
    ('sleep', 'front'): ['KKK'],
    ('happy', 'front'): ['.K.', 'K.K'],
    # turned away: narrower
    ('open', 'turned'): ['KK', 'KE', 'KE'],
    ('open_l', 'turned'): ['KK', 'KE', 'KE'],
    ('open_r', 'turned'): ['KK', 'EK', 'EK'],
    ('up', 'turned'): ['KK', 'KE', 'EE'],
    ('wide', 'turned'): ['K.', 'KW', 'KK'],
    ('half', 'turned'): ['KK', 'KE'],
    ('closed', 'turned'): ['KK'],
    ('sleep', 'turned'): ['KK'],
    ('happy', 'turned'): ['KK'],
}


def eye_stamp(state, frontal):
    kind = 'front' if frontal > 0.72 else 'turned'
    return EYES.get((state, kind)) or EYES[('open', kind)]


MOUTHS = {
    'closed': ['K.K', '.K.'],
    'smile': ['K.K', '.K.'],
    'open1': ['KMK', '.K.'],
    'open2': ['KMMK', 'MTTM', 'KMMK'],
    'yawn': ['.KK.', 'KMMK', 'MMMM', 'MTTM', '.KK.'],
    'meow': ['KMK', 'MMM', '.K.'],
    'tongue': ['K.K', '.T.'],
    'lick': ['KTK', '.T.'],
}
MOUTHS_SIDE = {
    'closed': ['K'],
    'smile': ['K'],
    'open1': ['KM', 'KK'],
    'open2': ['KM', 'MM', 'KK'],
    'yawn': ['KMM', 'MMT', 'MTT', 'KKK'],
    'meow': ['KM', 'MM', 'KK'],
    'tongue': ['T'],
    'lick': ['TT'],
}


# ---------------------------------------------------------------- head

def head_parts(pose, view):
    h = pose['head']
    centre = h['at']
    hr = mat_mul(rot_y(h.get('yaw', 0)), mat_mul(rot_z(h.get('pitch', 0)), rot_x(h.get('roll', 0))))
    s = pose.get('head_scale', 1.0)

    def to_cat(p):
        return add(centre, mat_vec(hr, mul(p, s)))

    skull = Part('skull', 'head', paint_skull, centre, hr)
    skull.ellipsoid(centre, (6.8 * s, 6.4 * s, 8.6 * s), hr)
    for side in (-1, 1):
        skull.ellipsoid(to_cat((-2.2, 2.4, side * 4.3)), (4.4 * s, 3.8 * s, 4.8 * s), hr)
    muzzle = Part('muzzle', 'head', paint_muzzle, centre, hr)
    for side in (-1, 1):
        muzzle.ellipsoid(to_cat((-5.9, 2.8, side * 1.5)), (2.2 * s, 1.8 * s, 2.1 * s), hr)
    muzzle.ellipsoid(to_cat((-5.0, 4.2, 0)), (2.0 * s, 1.3 * s, 2.0 * s), hr)
    parts = [skull, muzzle]
    ears = h.get('ears', 'up')
    for side in (-1, 1):
        if isinstance(ears, tuple):
            state = ears[0] if side < 0 else ears[1]
        else:
            state = ears
        if state == 'flat':
            base, tip = (0.8, -4.2, side * 4.6), (2.6, -8.2, side * 9.4)
        elif state == 'back':
            base, tip = (0.8, -4.4, side * 4.3), (4.0, -10.0, side * 5.6)
        else:
            base, tip = (0.2, -4.6, side * 4.8), (0.9, -10.2, side * 6.8)
        ear = Part('ear', 'head', paint_ear, centre, hr)
        b, t = to_cat(base), to_cat(tip)
        mid = to_cat(lerp3(base, tip, 0.5))
        ear.chain([b + (2.9 * s,), mid + (1.8 * s,), t + (0.45 * s,)], step=0.25)
        parts.append(ear)

    stamps = []
    eyes = h.get('eyes', 'open')
    mouth = h.get('mouth', 'closed')
    for side in (-1, 1):
        anchor = to_cat((-5.6, -0.7, side * 3.8))
        normal = mat_vec(hr, norm((-0.74, -0.05, side * 0.66)))
        stamps.append(('eye', anchor, normal, eyes, side))
    stamps.append(('nose', to_cat((-7.7, 1.4, 0)), mat_vec(hr, (-1, 0, 0)), None, 0))
    stamps.append(('mouth', to_cat((-7.0, 3.6, 0)), mat_vec(hr, (-1, 0.2, 0)), mouth, 0))
    return parts, stamps


def lerp3(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def face_stamp(kind, anchor, normal, state, side, view_m, shift):
    """A stamp function drawing one face feature if it is visible."""
    p = add(mat_vec(view_m, anchor), shift)  # anchor is already scaled
    n = mat_vec(view_m, normal)

    def draw(img, zbuf):
        x, y = int(math.floor(p[0])), int(math.floor(p[1]))
        if not (0 <= y < len(zbuf) and 0 <= x < len(zbuf[0])):
            return
        hit = zbuf[y][x]
        if hit is None or hit.part.group != 'head' or hit.depth > p[2] + 1.3:
            return
        if kind == 'eye':
            if n[2] < 0.3:
                return
            rows = eye_stamp(state, n[2])
            if n[2] <= 0.72 and n[0] > 0:
                rows = [r[::-1] for r in rows]
            put_stamp(img, x, y, rows, EYE_COLOURS)
        elif kind == 'nose':
            if n[2] > 0.7:
                put_stamp(img, x, y, ['PPP', '.P.'], EYE_COLOURS)
            elif n[2] > -0.2:
                put_stamp(img, x, y, ['PP'] if n[2] > 0.3 else ['P'], EYE_COLOURS)
        elif kind == 'mouth':
            if n[2] > 0.6:
                put_stamp(img, x, y, MOUTHS[state], EYE_COLOURS)
            elif n[2] > -0.3:
                rows = MOUTHS_SIDE[state]
                if n[0] > 0:
                    rows = [r[::-1] for r in rows]
                put_stamp(img, x, y, rows, EYE_COLOURS)
    return draw


# ---------------------------------------------------------------- whole cat

def body_parts(pose):
    S, H = pose['chest'], pose['hip']
    down = pose.get('down', (0, 1, 0))
    axes = frame_from(sub(H, S), down)
    body = Part('body', 'body', paint_body, S, axes)
    rc = pose.get('r_chest', (6.4, 6.8, 5.4))
    rb = pose.get('r_belly', (None, 6.0, 5.2))
    rh = pose.get('r_hip', (5.8, 6.3, 5.4))
    if 'spine' in pose:
        # a bent body: one ellipsoid per segment of the spine, each along its own piece
        pts = [S] + [tuple(q) for q in pose['spine']] + [H]
        body.ellipsoid(S, rc, frame_from(sub(pts[1], S), down))
        for a, b in zip(pts, pts[1:]):
            seg = sub(b, a)
            body.ellipsoid(lerp3(a, b, 0.5), (math.dist(a, b) / 2 + 1.8, rb[1], rb[2]), frame_from(seg, down))
        body.ellipsoid(H, rh, frame_from(sub(H, pts[-2]), down))
    else:
        length = math.dist(S, H)
        arch = pose.get('arch', (0, 0, 0))
        body.ellipsoid(S, rc)
        body.ellipsoid(add(lerp3(S, H, 0.5), arch), (length / 2 + 1.5, rb[1], rb[2]))
        body.ellipsoid(H, rh)
    parts = [body]
    if 'neck' in pose:
        neck = Part('neck', 'body', paint_neck, S, axes)
        neck.chain(pose['neck'])
        parts.append(neck)
    return parts


def build(pose):
    hp, stamps = head_parts(pose, None)
    if pose.get('head_only'):
        return hp, stamps
    parts = body_parts(pose) + hp
    for name in ('leg_ff', 'leg_hf', 'leg_fn', 'leg_hn'):
        if name in pose:
            far = name.endswith('f') and not pose.get('no_far_shade')
            leg = Part(name, name, paint_leg, pose[name][0][:3], IDENT, far=far)
            leg.chain(pose[name])
            parts.append(leg)
    for name in ('thigh_f', 'thigh_n'):
        if name in pose:
            c, radii, axis = pose[name]
            axes = frame_from(axis, (0, 1, 0))
            # a thigh never sinks into the floor: its lowest point stays at y = 0
            reach = math.sqrt(sum((axes[1][i] * radii[i]) ** 2 for i in range(3)))
            c = (c[0], min(c[1], -reach), c[2])
            far = name.endswith('f') and not pose.get('no_far_shade')
            th = Part(name, 'leg_h' + name[-1], paint_thigh, c, axes, far=far)
            th.ellipsoid(c, radii)
            parts.append(th)
    if 'tail' in pose:
        tail = Part('tail', 'tail', paint_tail, pose['tail'][0][:3], IDENT)
        tail.chain(pose['tail'])
        parts.append(tail)
    for extra in pose.get('extra', []):
        parts.append(extra)
    return parts, stamps


def view_matrix(yaw=0.0, roll=0.0, pitch=0.0, elev=0.0, spin=0.0):
    """Cat space to picture: pitch and roll the cat, turn it, then tilt the camera."""
    m = mat_mul(rot_y(yaw), mat_mul(rot_x(roll), rot_z(pitch)))
    if elev:
        m = mat_mul(rot_x(-elev), m)
    if spin:
        m = mat_mul(rot_z(spin), m)
    return m


def render(pose, yaw=0.0, roll=0.0, pitch=0.0, elev=0.0, spin=0.0, shift=(0.0, 0.0), fit=None,
           size=(42, 42), scale=None, ground=GROUND_ROW):
    """Key-name rows of one 42x42 cell.

    The cat's ground (y = 0) lands on the outline row 40, unless fit says
    otherwise: 'bottom' puts the lowest point there (views from above, where
    the ground is not a line), 'middle' centres the cat vertically (a cat on
    a wall or in the air).
    """
    parts, stamps = build(pose)
    m = view_matrix(yaw, roll, pitch, elev, spin)
    k = scale or SCALE
    placed = [p.transformed(m, (0.0, 0.0, 0.0), k) for p in parts]
    dy = ground
    if fit:
        top = min(pr[1][1] - (pr[2] if pr[0] == 'sph' else max(pr[3])) for p in placed for pr in p.prims)
        bottom = max(pr[1][1] + (pr[2] if pr[0] == 'sph' else max(pr[3])) for p in placed for pr in p.prims)
        dy = ground - bottom if fit == 'bottom' else size[1] / 2 - (top + bottom) / 2
    dx = size[0] / 2 + (CENTRE_X - 21.0)
    if fit == 'middle':
        left = min(pr[1][0] - (pr[2] if pr[0] == 'sph' else max(pr[3])) for p in placed for pr in p.prims)
        right = max(pr[1][0] + (pr[2] if pr[0] == 'sph' else max(pr[3])) for p in placed for pr in p.prims)
        dx = size[0] / 2 - (left + right) / 2
    t = (dx + shift[0], dy + shift[1], 0.0)
    placed = [p.transformed(IDENT, t) for p in placed]
    draws = [face_stamp(kind, mul(a, k), n, s, side, m, t) for kind, a, n, s, side in stamps]
    return compose(placed, draws, size=size)

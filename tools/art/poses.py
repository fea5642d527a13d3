"""Poses of the 108 cells and the view each one is drawn with.

Each pose is a dict of points in cat space (x towards the tail, y down,
ground at y = 0, z towards the viewer of a side view; units are pixels).
Families of poses come from a few builders with parameters, so related cells
(the walk, the turns, the sitting actions) share one body and one scale.
"""
import copy
import math

from cat import render

# ---------------------------------------------------------------- helpers


def ik(a, b, l1, l2, bend):
    """The middle joint of a two-bone limb from a to b; bend +1 puts it towards -x."""
    dx, dy = b[0] - a[0], b[1] - a[1]
    d = math.hypot(dx, dy) or 1e-3
    ux, uy = dx / d, dy / d
    dc = min(max(d, abs(l1 - l2) + 1e-3), l1 + l2 - 1e-3)
    t = (l1 * l1 - l2 * l2 + dc * dc) / (2 * dc)
    h = math.sqrt(max(0.0, l1 * l1 - t * t))
    px, py = -uy, ux
    return (a[0] + ux * t * d / dc + bend * px * h, a[1] + uy * t * d / dc + bend * py * h, (a[2] + b[2]) / 2)


def pt(p, r):
    return (p[0], p[1], p[2], r)


def front_leg(top, paw, toe=(-1.1, 0.1, 0.0), l1=6.2, l2=6.2, bend=-1, r=(3.0, 2.3, 2.05)):
    elbow = ik(top, paw, l1, l2, bend)
    tip = (paw[0] + toe[0], paw[1] + toe[1], paw[2] + toe[2])
    return [pt(top, r[0]), pt(elbow, r[1]), pt(paw, r[2]), pt(tip, r[2] - 0.1)]


def hind_leg(hip, paw, hock=(2.8, -4.4, 0.0), toe=(-1.1, 0.1, 0.0), l1=6.4, l2=5.6):
    """Chain of the shin and foot and the thigh ellipsoid of a hind leg."""
    hk = (paw[0] + hock[0], paw[1] + hock[1], paw[2] + hock[2])
    knee = ik(hip, hk, l1, l2, +1)
    tip = (paw[0] + toe[0], paw[1] + toe[1], paw[2] + toe[2])
    chain = [pt(knee, 2.7), pt(hk, 2.0), pt(paw, 2.05), pt(tip, 1.95)]
    centre = tuple((a + b) / 2 for a, b in zip(hip, knee))
    axis = tuple(b - a for a, b in zip(hip, knee))
    length = math.dist(hip, knee)
    thigh = (centre, (length / 2 + 2.2, 4.9, 3.1), axis)
    return chain, thigh


def squeeze(pose, fx=1.0, fy=1.0, dx=0.0):
    """The pose with its points pulled towards x = 0 (and up from the ground): a shorter cat, same thickness."""
    p = copy.deepcopy(pose)

    def f(q):
        return (q[0] * fx + dx, q[1] * fy, q[2]) + tuple(q[3:])
    for key in ('chest', 'hip'):
        p[key] = f(p[key])
    p['head']['at'] = f(p['head']['at'])
    for key in ('neck', 'tail', 'leg_fn', 'leg_ff', 'leg_hn', 'leg_hf', 'spine'):
        if key in p:
            p[key] = [f(q) for q in p[key]]
    for key in ('thigh_n', 'thigh_f'):
        if key in p:
            centre, radii, axis = p[key]
            p[key] = (f(centre), radii, axis)
    return p


def blend(a, b, t):
    """Pose half-way (t) between a and b: numbers interpolate, anything else switches at 0.5."""
    if isinstance(a, dict) and isinstance(b, dict):
        out = {}
        for k in set(a) | set(b):
            if k in a and k in b:
                out[k] = blend(a[k], b[k], t)
            else:
                out[k] = copy.deepcopy(a[k] if k in a else b[k])
        return out
    if isinstance(a, (list, tuple)) and isinstance(b, (list, tuple)) and len(a) == len(b):
        r = [blend(x, y, t) for x, y in zip(a, b)]
        return tuple(r) if isinstance(a, tuple) else r
    if isinstance(a, (int, float)) and isinstance(b, (int, float)):
        return a + (b - a) * t
    return copy.deepcopy(a if t < 0.5 else b)


# ---------------------------------------------------------------- standing, side view

SIDE_Z = 3.0
STAND_TAIL = [(4.3, -2.6), (7.6, -6.2), (9.0, -10.6), (8.4, -14.0), (6.0, -15.2)]


def tail_from(hip, offsets, r0=2.3, r1=1.5, z=None):
    n = len(offsets)
    out = []
    for i, o in enumerate(offsets):
        zz = o[2] if len(o) > 2 else (z[i] if z else 0.0)
        out.append((hip[0] + o[0], hip[1] + o[1], zz, r0 + (r1 - r0) * i / (n - 1)))
    return out


def stand_pose(front=(0.0, 0.0), hind=(0.0, 0.0), lift=None, body_dy=0.0, head=None, tail=None,
               chest=(-5.0, -17.2, 0.0), hip=(5.4, -17.5, 0.0), head_at=None, arch=(0, 0, 0),
               spread=1.0):
    """Standing on four legs, facing left. front/hind: x offsets of the (near, far) paws."""
    lift = lift or {}
    c = (chest[0], chest[1] + body_dy, chest[2])
    h = (hip[0], hip[1] + body_dy, hip[2])
    ha = head_at or (c[0] - 3.6, c[1] - 5.2, 0.0)
    pose = {
        'chest': c, 'hip': h, 'arch': arch,
        'r_chest': (6.6, 6.5, 5.8), 'r_belly': (None, 5.9, 5.8), 'r_hip': (6.0, 6.3, 6.0),
        'neck': [(c[0] - 0.5, c[1] - 1.5, 0, 4.8), (ha[0] + 1.8, ha[1] + 2.6, 0, 4.2)],
        'head': {'at': ha, 'yaw': 30},
    }
    if head:
        pose['head'].update(head)
    names = (('leg_fn', 'f', SIDE_Z, 0), ('leg_ff', 'f', -SIDE_Z, 1),
             ('leg_hn', 'h', SIDE_Z, 0), ('leg_hf', 'h', -SIDE_Z, 1))
    for name, kind, z, which in names:
        dx = (front if kind == 'f' else hind)[which]
        up = lift.get(name, 0.0)
        if kind == 'f':
            top = (c[0] + 0.5, c[1] + 3.5, z * 0.9)
            paw = (c[0] - 0.5 + dx, -2.05 - up, z * spread)
            pose[name] = front_leg(top, paw)
        else:
            top = (h[0] + 0.5, h[1] + 2.0, z * 0.9)
            paw = (h[0] + 1.0 + dx, -2.05 - up, z * spread)
            chain, thigh = hind_leg(top, paw)
            pose[name] = chain
            pose['thigh_' + ('n' if which == 0 else 'f')] = thigh
    pose['tail'] = tail_from(h, tail or STAND_TAIL)
    return pose


# ---------------------------------------------------------------- sitting, seen from the front

SIT_TAIL = [(4.0, -2.2, 0.0), (3.6, -2.0, 8.0), (-2.5, -1.9, 11.6), (-8.5, -1.8, 10.4), (-11.4, -1.7, 6.6)]


def sit_pose(head=None, tail=None, lean=0.0, low=0.0):
    """Sitting upright; drawn with yaw 90 it faces the viewer."""
    c = (-2.5 + lean, -14.6 + low, 0.0)
    h = (4.0, -7.0, 0.0)
    ha = (c[0] - 1.0, c[1] - 8.2, 0.0)
    pose = {
        'chest': c, 'hip': h, 'down': (-1, 0.3, 0), 'arch': (0, 0, 0),
        'r_chest': (6.6, 7.0, 7.4), 'r_belly': (None, 6.6, 7.6), 'r_hip': (6.2, 7.0, 8.2),
        'neck': [(c[0] - 0.5, c[1] - 3.0, 0, 5.0), (ha[0], ha[1] + 3.0, 0, 4.6)],
        'head': {'at': ha, 'yaw': 0},
    }
    if head:
        pose['head'].update(head)
    for name, z in (('leg_fn', 2.7), ('leg_ff', -2.7)):
        top = (c[0] - 1.5, c[1] + 4.0, z * 1.1)
        paw = (c[0] - 3.5, -2.05, z * 1.15)
        pose[name] = front_leg(top, paw, l1=7.4, l2=7.4)
    for name, z in (('n', 1), ('f', -1)):
        pose['thigh_' + name] = ((1.0, -6.0, z * 7.0), (6.6, 5.4, 4.6), (-1, 0.25, 0.0))
        pose['leg_h' + name] = [(4.5, -3.6, z * 7.6, 2.5), (2.5, -2.3, z * 7.6, 2.3),
                                (-1.5, -2.05, z * 7.6, 2.05), (-4.4, -1.95, z * 7.4, 1.95)]
    pose['tail'] = tail_from(h, tail or SIT_TAIL, 2.3, 1.6)
    return pose


def raised_paw(pose, name, paw, elbow=None, r=(3.0, 2.3, 2.1)):
    """Lift a front leg of a sitting pose so that its paw is at paw."""
    p = copy.deepcopy(pose)
    top = p[name][0][:3]
    if elbow is None:
        elbow = ((top[0] + paw[0]) / 2 - 2.0, (top[1] + paw[1]) / 2 + 3.0, max(top[2], paw[2]) + 2.4)
    p[name] = [pt(top, r[0]), pt(elbow, r[1]), pt(paw, r[2]), pt((paw[0] - 0.6, paw[1] - 0.8, paw[2]), r[2] - 0.1)]
    return p


# ---------------------------------------------------------------- lying down, head up ("loaf")

LOAF_TAIL = [(5.0, -2.2, 0.0), (4.6, -2.0, 10.0), (-2.0, -1.9, 14.2), (-8.0, -1.8, 13.6), (-12.0, -1.7, 10.4)]


def loaf_pose(head=None, tail=None, breathe=0.0):
    c = (-4.0, -8.4 - breathe * 0.5, 0.0)
    h = (7.0, -7.8 - breathe * 0.5, 0.0)
    ha = (c[0] - 3.0, c[1] - 9.5, 0.0)
    pose = {
        'chest': c, 'hip': h, 'arch': (0, 0, 0), 'down': (0, 1, 0),
        'r_chest': (6.4, 6.8 + breathe, 10.2 + breathe), 'r_belly': (None, 6.8 + breathe, 12.0 + breathe),
        'r_hip': (6.4, 7.0 + breathe, 12.0 + breathe),
        'neck': [(c[0] - 1.0, c[1] - 3.0, 0, 4.8), (ha[0] + 0.5, ha[1] + 3.0, 0, 4.4)],
        'head': {'at': ha},
    }
    if head:
        pose['head'].update(head)
    for name, z in (('leg_fn', 3.5), ('leg_ff', -3.5)):
        pose[name] = [(c[0] - 2.0, -3.2, z, 2.5), (c[0] - 4.5, -2.4, z, 2.3),
                      (c[0] - 6.5, -2.1, z, 2.1), (c[0] - 8.0, -2.0, z, 2.0)]
    for name, z in (('n', 1), ('f', -1)):
        pose['thigh_' + name] = ((h[0] - 0.5, -5.4, z * 11.2), (6.6, 5.2, 4.0), (-1, 0.1, 0.0))
    pose['tail'] = tail_from(h, tail or LOAF_TAIL, 2.3, 1.6)
    return pose


# ---------------------------------------------------------------- walking and running


def gait_offset(phase, amp=3.8, lift=2.4, stance=0.6):
    """Paw x offset and lift of one leg at a phase of the stride (0..1)."""
    phase %= 1.0
    if phase < stance:
        s = phase / stance
        return -amp + 2 * amp * s, 0.0
    s = (phase - stance) / (1 - stance)
    e = (1 - math.cos(math.pi * s)) / 2
    return amp - 2 * amp * e, lift * math.sin(math.pi * s)


def walk_pose(k):
    """Phase k (0..5) of the walk: lateral sequence, hind near leading."""
    p = k / 6.0
    hn, fn = gait_offset(p), gait_offset(p + 0.25)
    hf, ff = gait_offset(p + 0.5), gait_offset(p + 0.75)
    sway = math.sin(2 * math.pi * p)
    tail = [(4.3, -2.6), (7.6, -6.2), (8.9 + 0.4 * sway, -10.4), (8.4 + 0.8 * sway, -13.8),
            (6.1 + 1.2 * sway, -15.0)]
    return stand_pose(front=(fn[0], ff[0]), hind=(hn[0], hf[0]),
                      lift={'leg_fn': fn[1], 'leg_ff': ff[1], 'leg_hn': hn[1], 'leg_hf': hf[1]},
                      tail=tail)


def run_pose(gathered):
    if not gathered:
        # stretched: fore legs reaching, hind legs pushed out behind
        c, h = (-6.0, -15.0, 0.0), (5.6, -15.6, 0.0)
        pose = stand_pose(chest=c, hip=h, head_at=(-11.0, -21.0, 0.0),
                          head={'ears': 'back', 'pitch': -4, 'yaw': 8},
                          tail=[(4.3, -2.0), (7.6, -4.0), (10.2, -7.0), (11.8, -10.6), (12.0, -14.0)])
        pose['leg_fn'] = [(-5.5, -12.5, 2.7, 3.0), (-9.8, -10.6, 2.9, 2.3), (-14.0, -7.6, 3.0, 2.1), (-15.0, -7.2, 3.0, 2.0)]
        pose['leg_ff'] = [(-5.0, -12.5, -2.7, 3.0), (-9.0, -8.4, -2.9, 2.3), (-12.2, -3.0, -3.0, 2.05), (-13.3, -2.4, -3.0, 1.95)]
        for name, z, paw in (('n', 3.0, (13.8, -6.4)), ('f', -3.0, (12.6, -3.2))):
            hip = (6.0, -14.0, z * 0.9)
            chain, thigh = hind_leg(hip, (paw[0], paw[1], z), hock=(-2.4, -2.0, 0.0), toe=(1.0, 0.4, 0.0))
            pose['leg_h' + name] = chain
            pose['thigh_' + name] = thigh
        return pose
    c, h = (-3.8, -16.6, 0.0), (4.2, -16.2, 0.0)
    pose = stand_pose(chest=c, hip=h, head_at=(-9.6, -23.2, 0.0), arch=(0, -1.6, 0),
                      head={'ears': 'back', 'yaw': 8},
                      tail=[(4.0, -2.6), (7.4, -5.2), (9.6, -9.2), (10.0, -13.0), (8.8, -16.0)])
    pose['leg_fn'] = [(-3.5, -13.5, 2.7, 3.0), (-1.8, -9.0, 2.9, 2.3), (0.8, -5.4, 3.0, 2.1), (0.2, -4.4, 3.0, 2.0)]
    pose['leg_ff'] = [(-3.0, -13.5, -2.7, 3.0), (-0.5, -9.4, -2.9, 2.3), (2.6, -6.6, -3.0, 2.1), (2.2, -5.6, -3.0, 2.0)]
    for name, z, paw in (('n', 3.0, (-4.6, -2.05)), ('f', -3.0, (-2.4, -3.4))):
        hip = (4.6, -14.6, z * 0.9)
        chain, thigh = hind_leg(hip, (paw[0], paw[1], z), hock=(4.2, -2.8, 0.0))
        pose['leg_h' + name] = chain
        pose['thigh_' + name] = thigh
    return pose


# ---------------------------------------------------------------- other side views

def sniff_pose(depth):
    """Head lowered towards the ground; depth 0..1."""
    hx = -9.4 - 2.4 * depth
    hy = -22.2 + 12.0 * depth
    return stand_pose(head_at=(hx, hy, 0.0), head={'pitch': -12 - 40 * depth, 'yaw': 10,
                                                     'eyes': 'half' if depth > 0.6 else 'open'},
                      tail=[(4.3, -2.6), (8.2, -6.0), (10.4, -10.0), (10.4, -14.0), (8.6, -16.6)])


def bow_pose(yawn=False, deep=1.0):
    """Stretching forward: chest down, fore legs flat in front, rear up."""
    c = (-5.0, -9.4 - (1 - deep) * 4.0, 0.0)
    h = (5.0, -17.0, 0.0)
    head = {'pitch': 18 if yawn else 4, 'yaw': 12}
    if yawn:
        head.update(eyes='closed', mouth='yawn', ears='back')
    pose = stand_pose(chest=c, hip=h, head_at=(-10.2, -15.6 - (1 - deep) * 3.0, 0.0), head=head,
                      tail=[(4.0, -3.0), (7.4, -6.4), (8.8, -10.4), (8.2, -13.8), (6.0, -15.2)])
    pose['leg_fn'] = [(-5.5, -7.6, 2.7, 3.0), (-9.6, -4.0, 2.9, 2.3), (-13.6, -2.1, 3.0, 2.05), (-15.2, -2.0, 3.0, 1.95)]
    pose['leg_ff'] = [(-5.0, -7.6, -2.7, 3.0), (-8.6, -3.8, -2.9, 2.3), (-12.4, -2.1, -3.0, 2.05), (-14.0, -2.0, -3.0, 1.95)]
    return pose


def sit_side_pose(head=None, scratch=None):
    pose = sit_pose(head=dict({'yaw': 24}, **(head or {})),
                    tail=[(4.0, -2.2, 0.0), (7.0, -2.0, 2.4), (9.0, -1.9, 4.6), (9.6, -1.9, 7.0), (8.6, -2.0, 9.0)])
    # seen from the side the broad chest would hide the face: bring the head forward
    hx, hy, hz = pose['head']['at']
    pose['head']['at'] = (hx - 2.6, hy + 0.4, hz)
    pose['neck'][-1] = (hx - 1.6, pose['neck'][-1][1], 0.0, pose['neck'][-1][3])
    pose['r_chest'] = (6.6, 7.0, 6.0)
    if scratch is not None:
        # the near hind leg up behind the ear, two beats of the scratch
        up = scratch
        pose['thigh_n'] = ((0.0, -8.6, 7.4), (6.0, 5.0, 3.8), (-1, -0.5, 0.0))
        pose['leg_hn'] = [(-4.4, -11.4, 8.6, 2.6), (-1.2, -15.6 - up, 9.4, 2.2),
                          (-3.0, -20.2 - up, 9.0, 2.05), (-4.2, -21.6 - up, 8.6, 1.95)]
    return pose


def crouch_pose(rear=0.0, wag=0.0, low=0.0, head=None, head_at=None):
    """Crouched low, ready to spring; rear lifts the hips, wag moves the tail tip."""
    c = (-5.4, -10.0 + low, 0.0)
    h = (5.0, -11.2 - rear + low, 0.0)
    hd = {'yaw': 10, 'eyes': 'wide'}
    hd.update(head or {})
    pose = stand_pose(chest=c, hip=h, head_at=head_at or (-10.2, -15.6 + low, 0.0), head=hd,
                      tail=[(4.4, -0.6), (8.2, 0.6 + rear * 0.3), (11.2, 1.0), (13.2, -0.4 + wag), (13.8, -2.6 + wag * 2)])
    pose['r_chest'] = (6.8, 7.4, 6.2)
    pose['r_belly'] = (None, 6.8, 6.2)
    pose['r_hip'] = (6.4, 7.2, 6.4)
    pose['leg_fn'] = [(-5.0, -6.8, 2.7, 3.0), (-4.0, -3.0, 2.9, 2.3), (-7.0, -2.05, 3.0, 2.05), (-8.4, -2.0, 3.0, 1.95)]
    pose['leg_ff'] = [(-4.4, -6.8, -2.7, 3.0), (-3.2, -3.0, -2.9, 2.3), (-6.0, -2.05, -3.0, 2.05), (-7.4, -2.0, -3.0, 1.95)]
    for name, z in (('n', 3.0), ('f', -3.0)):
        hip = (h[0] + 0.5, h[1] + 2.0, z * 0.9)
        chain, thigh = hind_leg(hip, (h[0] + 0.5, -2.05, z), hock=(4.4, -2.4, 0.0))
        pose['leg_h' + name] = chain
        pose['thigh_' + name] = thigh
    return pose


def tail_swish(phase):
    if phase == 0:
        tail = [(4.3, -2.6), (8.2, -6.0), (10.2, -10.6), (10.6, -14.6), (10.2, -17.4)]
    else:
        tail = [(4.3, -2.6), (7.4, -7.4), (7.6, -12.6), (5.4, -16.2), (2.4, -16.6)]
    return stand_pose(tail=tail, head={'eyes': 'half' if phase else 'open'})


def land_pose():
    """Coming down: fore paws on the ground, hind legs still in the air."""
    pose = stand_pose(chest=(-5.4, -13.6, 0.0), hip=(5.2, -18.6, 0.0),
                      head_at=(-10.6, -20.6, 0.0), head={'yaw': 10, 'ears': 'back'},
                      tail=[(4.0, -2.4), (7.8, -4.6), (10.8, -7.4), (12.6, -11.0), (13.2, -14.4)])
    pose['leg_fn'] = [(-5.0, -10.6, 2.7, 3.0), (-6.8, -6.0, 2.9, 2.3), (-7.6, -2.05, 3.0, 2.05), (-8.8, -2.0, 3.0, 1.95)]
    pose['leg_ff'] = [(-4.6, -10.6, -2.7, 3.0), (-5.2, -6.0, -2.9, 2.3), (-5.6, -2.05, -3.0, 2.05), (-6.8, -2.0, -3.0, 1.95)]
    for name, z, paw in (('n', 3.0, (11.6, -9.6)), ('f', -3.0, (10.6, -8.0))):
        hip = (5.6, -16.8, z * 0.9)
        chain, thigh = hind_leg(hip, (paw[0], paw[1], z), hock=(-1.0, -2.6, 0.0), toe=(0.6, 0.8, 0.0))
        pose['leg_h' + name] = chain
        pose['thigh_' + name] = thigh
    return pose


def jump_crouch(deep):
    low = 1.9 if deep else 0.8
    pose = crouch_pose(rear=0.4 - low * 0.5, low=low, head={'pitch': 26, 'eyes': 'up'},
                       head_at=(-9.0, -17.4 + low * 0.6, 0.0))
    pose['tail'] = tail_from(pose['hip'], [(4.2, -1.0), (7.6, -1.6), (9.8, -4.0), (10.4, -7.4), (9.4, -10.0)])
    return pose


# ---------------------------------------------------------------- lying on the side

def lie_pose(head_up=True, tail=0, knead=None, breathe=0.0, eyes='open'):
    return _lie_pose(head_up, tail, knead, breathe, eyes)


def _lie_pose(head_up=True, tail=0, knead=None, breathe=0.0, eyes='open'):
    """Lying on the far side, belly to the viewer, fore legs out in front."""
    c = (-4.4, -6.8 - breathe * 0.3, 0.0)
    h = (5.2, -6.4 - breathe * 0.3, 0.0)
    down = (0, 0.35, 1.0)
    if head_up:
        ha, head = (-9.4, -14.4, 0.0), {'yaw': 40, 'roll': -6, 'pitch': 16, 'eyes': eyes}
    else:
        ha, head = (-10.4, -9.8, 0.0), {'yaw': 44, 'roll': 8, 'pitch': -26, 'eyes': eyes}
    pose = {
        'chest': c, 'hip': h, 'down': down, 'arch': (0, 0, 0),
        'r_chest': (6.6, 6.8 + breathe, 7.8 + breathe), 'r_belly': (None, 6.6 + breathe, 8.0 + breathe),
        'r_hip': (6.4, 6.8 + breathe, 7.8),
        'neck': [(c[0] - 1.0, c[1] - 1.0, 0, 4.8), (ha[0] + 1.6, ha[1] + 2.4, 0, 4.2)],
        'head': dict({'at': ha}, **head),
    }
    k0, k1 = (0.0, 0.0) if knead is None else ((-1.4, 0.8) if knead == 0 else (0.8, -1.4))
    pose['leg_fn'] = [(-5.4, -4.0, 3.5, 2.9), (-8.6, -3.0, 4.0, 2.3), (-11.4 + k0, -2.4, 4.2, 2.05), (-12.6 + k0, -2.2, 4.2, 1.95)]
    pose['leg_ff'] = [(-4.6, -6.0, 1.0, 2.9), (-8.0, -6.4, 1.6, 2.3), (-10.8 + k1, -6.8, 2.0, 2.05), (-12.0 + k1, -6.8, 2.0, 1.95)]
    pose['thigh_n'] = ((5.2, -3.8, 3.4), (6.0, 4.6, 3.4), (-1, 0.3, 0.3))
    pose['leg_hn'] = [(1.8, -2.6, 4.6, 2.6), (5.0, -2.2, 5.0, 2.1), (8.4, -2.1, 5.0, 2.05), (9.6, -2.0, 5.0, 1.95)]
    pose['thigh_f'] = ((5.8, -7.4, 0.6), (5.6, 4.2, 3.2), (-1, -0.1, 0.3))
    pose['leg_hf'] = [(2.6, -8.0, 1.0, 2.5), (6.0, -8.8, 1.6, 2.1), (9.2, -8.4, 2.0, 2.05), (10.4, -8.2, 2.0, 1.95)]
    tails = [
        [(4.0, -1.0, -1.0), (7.4, -1.6, -1.0), (9.4, -3.6, -0.4), (10.0, -6.6, 0.0), (9.2, -9.4, 0.4)],
        [(4.0, -1.0, -1.0), (7.4, -1.4, -1.0), (10.0, -2.8, -0.4), (11.2, -5.0, 0.0), (11.4, -7.6, 0.4)],
        [(4.0, -1.0, -1.0), (7.2, -2.0, -1.0), (8.4, -4.8, -0.4), (8.0, -7.8, 0.0), (6.2, -10.2, 0.4)],
    ]
    pose['tail'] = tail_from(h, tails[tail], 2.3, 1.6)
    return pose


# ---------------------------------------------------------------- curled up asleep

def curl_pose(breathe=0.0, eyes='sleep', tuck=0.0):
    """Curled up in a ring on the floor, head on the paws at the front, tail round the front.

    Seen with yaw 0 the ring opens towards the viewer; breathe swells the body,
    tuck lowers the head into the fur.
    """
    b = breathe
    c = (-7.4, -7.0 - b * 0.4, 2.0)
    h = (8.0, -7.0 - b * 0.4, 1.6)
    pose = {
        'chest': c, 'hip': h, 'down': (0, 1, 0),
        'spine': [(-3.2, -8.4 - b * 0.5, -4.6), (3.8, -8.4 - b * 0.5, -4.4)],
        'r_chest': (6.4, 7.0 + b, 7.0 + b), 'r_belly': (None, 7.6 + b, 7.6 + b), 'r_hip': (6.6, 7.4 + b, 7.4 + b),
        'head': {'at': (-3.4, -8.6 + tuck, 9.0), 'yaw': 90, 'pitch': -8 - tuck * 6, 'roll': 6,
                 'eyes': eyes, 'ears': 'up'},
        'neck': [(-7.0, -8.4, 3.6, 4.6), (-5.0, -8.0, 6.0, 4.2)],
    }
    pose['leg_fn'] = [(-7.6, -4.4, 5.4, 2.8), (-5.6, -2.4, 9.0, 2.3), (-2.0, -2.1, 10.8, 2.1), (-0.8, -2.0, 11.2, 2.0)]
    pose['leg_ff'] = [(-8.4, -4.4, 3.0, 2.8), (-8.0, -2.4, 7.6, 2.3), (-5.4, -2.1, 10.4, 2.1), (-4.4, -2.0, 11.0, 2.0)]
    pose['thigh_n'] = ((7.6, -6.0, 4.8), (6.4, 5.2, 4.0), (-0.6, 0.2, 1.0))
    pose['leg_hn'] = [(5.4, -3.0, 8.0, 2.6), (3.6, -2.2, 10.0, 2.2), (1.4, -2.1, 11.0, 2.05), (0.4, -2.0, 11.4, 1.95)]
    pose['tail'] = [(11.4, -4.2, 1.0, 2.4), (12.4, -2.4, 6.6, 2.3), (10.0, -2.2, 11.0, 2.2),
                    (5.0, -2.2, 13.0, 2.1), (0.4, -2.2, 13.4, 2.0), (-3.0, -2.2, 13.0, 1.8)]
    return pose


# ---------------------------------------------------------------- on a wall, in the air, held

def climb_pose(reach):
    """Clinging to a wall, back to the viewer; reach 0..1 moves the near fore paw up."""
    pose = stand_pose(chest=(-4.0, -9.0, 0.0), hip=(4.2, -9.4, 0.0), head_at=(-8.6, -10.4, 0.0),
                      head={'yaw': 0, 'pitch': -80},
                      tail=[(4.0, 0.6, 1.0), (6.4, 1.2, 3.8), (7.4, 1.2, 6.8), (6.6, 0.6, 9.6), (4.4, 0.0, 11.2)])
    up = -4.0 * reach
    pose['leg_fn'] = [(-5.0, -6.0, 3.6, 3.0), (-7.4, -4.0, 6.6, 2.3), (-8.6 + up, -2.1, 8.4, 2.05), (-9.8 + up, -2.0, 8.6, 1.95)]
    pose['leg_ff'] = [(-5.0, -6.0, -3.6, 3.0), (-5.4, -4.0, -7.0, 2.3), (-4.4 - up * 0.4, -2.1, -8.6, 2.05), (-5.6 - up * 0.4, -2.0, -8.8, 1.95)]
    for name, z, px in (('n', 1.0, 8.4), ('f', -1.0, 6.4)):
        pose['thigh_' + name] = ((4.8, -5.6, z * 5.4), (5.6, 4.6, 3.4), (-0.2, 1.0, z * 0.4))
        pose['leg_h' + name] = [(3.6, -3.0, z * 6.8, 2.6), (5.8, -2.4, z * 8.0, 2.2),
                                (px, -2.1, z * 8.8, 2.05), (px + 1.0, -2.0, z * 8.8, 1.95)]
    return pose


def slide_pose():
    """Sliding down a wall, back to the viewer, all four legs spread."""
    pose = climb_pose(0.0)
    pose['head']['pitch'] = -66
    pose['head']['ears'] = 'back'
    pose['leg_fn'] = [(-5.0, -6.0, 3.6, 3.0), (-6.4, -4.0, 7.4, 2.3), (-8.4, -2.1, 10.4, 2.05), (-9.4, -2.0, 11.0, 1.95)]
    pose['leg_ff'] = [(-5.0, -6.0, -3.6, 3.0), (-6.4, -4.0, -7.4, 2.3), (-8.4, -2.1, -10.4, 2.05), (-9.4, -2.0, -11.0, 1.95)]
    for name, z in (('n', 1.0), ('f', -1.0)):
        pose['leg_h' + name] = [(3.6, -3.0, z * 7.0, 2.6), (5.4, -2.4, z * 9.0, 2.2),
                                (7.4, -2.1, z * 10.4, 2.05), (8.2, -2.0, z * 11.0, 1.95)]
    pose['tail'] = tail_from(pose['hip'], [(4.0, 0.6, 0.0), (7.0, 1.2, 0.4), (9.6, 1.2, 1.6), (11.4, 0.8, 3.6), (12.2, 0.2, 6.0)], 2.3, 1.6)
    return pose


def scratch_wall_pose(high):
    """Up on the hind legs at a wall, back to the viewer, one fore paw higher."""
    pose = stand_pose(chest=(-4.0, -9.0, 0.0), hip=(4.2, -8.6, 0.0), head_at=(-8.4, -10.2, 0.0),
                      head={'yaw': 0, 'pitch': -76},
                      tail=[(3.6, 0.0, 1.0), (5.6, 0.4, 4.0), (6.0, 0.8, 7.4), (4.6, 0.4, 10.0), (2.2, -0.4, 11.2)])
    hi = 3.0 if high else 0.0
    pose['leg_fn'] = [(-5.0, -6.0, 3.4, 3.0), (-8.4, -4.0, 6.6, 2.3), (-11.6 - hi, -2.4, 8.2, 2.05), (-12.8 - hi, -2.3, 8.2, 1.95)]
    pose['leg_ff'] = [(-5.0, -6.0, -3.4, 3.0), (-8.0, -4.0, -6.6, 2.3), (-10.6 + hi * 0.5, -2.4, -8.2, 2.05), (-11.8 + hi * 0.5, -2.3, -8.2, 1.95)]
    for name, z in (('n', 1.0), ('f', -1.0)):
        pose['thigh_' + name] = ((5.4, -5.8, z * 5.6), (5.6, 4.8, 3.6), (1.0, 0.6, 0.0))
        pose['leg_h' + name] = [(8.4, -5.0, z * 6.6, 2.6), (10.0, -7.4, z * 7.0, 2.2),
                                (12.4, -6.4, z * 7.2, 2.05), (12.8, -5.2, z * 7.2, 1.95)]
    return pose


def climb_down_pose(reach):
    pose = climb_pose(reach)
    pose['head'].update(pitch=88, eyes='open')
    pose['tail'] = tail_from(pose['hip'], [(4.2, 0.6, 0.0), (7.8, 1.0, -1.0), (11.0, 0.4, -2.6), (13.2, -0.8, -4.8), (14.0, -2.4, -7.0)], 2.3, 1.6)
    return pose


def dangle_pose(kick):
    """Held up by the scruff: belly to the viewer, legs hanging, kick 0 or 1."""
    c, h = (-5.0, -10.0, 0.0), (5.0, -10.0, 0.0)
    pose = {
        'chest': c, 'hip': h, 'arch': (0, 0, 0), 'down': (0, 1, 0),
        'r_chest': (6.4, 6.6, 7.2), 'r_belly': (None, 6.2, 7.4), 'r_hip': (6.0, 6.4, 7.6),
        'neck': [(c[0] - 1.0, c[1], 0, 4.8), (-10.0, -10.6, 0, 4.4)],
        'head': {'at': (-12.0, -11.6, 0.0), 'pitch': -84, 'yaw': 0, 'eyes': 'wide' if kick else 'open',
                 'ears': 'back'},
    }
    k = 1.0 if kick else 0.0
    pose['leg_fn'] = [(-5.0, -6.0, 3.6, 3.0), (0.0 - k, -5.0, 4.6 + k, 2.3), (3.4 - 2 * k, -4.4, 5.0 + k, 2.05), (4.4 - 2 * k, -4.0, 5.0 + k, 1.95)]
    pose['leg_ff'] = [(-5.0, -6.0, -3.6, 3.0), (0.0, -5.0, -4.6, 2.3), (3.4 + k, -4.4, -5.0, 2.05), (4.4 + k, -4.0, -5.0, 1.95)]
    for name, z, dk in (('n', 1.0, -2.6 * k), ('f', -1.0, 1.4 * k)):
        pose['thigh_' + name] = ((6.4, -8.0, z * 5.0), (5.8, 4.6, 3.6), (1.0, 0.1, 0.0))
        pose['leg_h' + name] = [(10.0, -6.8, z * 5.8, 2.6), (13.0 + dk, -6.4, z * 6.2, 2.2),
                                (15.6 + dk, -6.0, z * 6.4, 2.05), (16.4 + dk, -5.2, z * 6.4, 1.95)]
    pose['tail'] = tail_from(h, [(4.4, 1.0, 0.0), (8.4, 1.4, -0.6), (12.0, 1.2, -2.2), (13.6, 0.4, -4.6), (13.6, -0.6, -7.0)], 2.3, 1.6)
    return pose


def dangle_loaf_pose():
    """Held up while loafing: legs tucked in, the body curled."""
    pose = dangle_pose(0)
    pose['head'].update(eyes='half', ears='back')
    pose['arch'] = (0, -0.6, 0)
    pose['leg_fn'] = [(-5.0, -6.0, 3.6, 3.0), (-2.0, -3.6, 4.4, 2.3), (-4.6, -2.6, 3.4, 2.1), (-5.6, -2.8, 2.6, 2.0)]
    pose['leg_ff'] = [(-5.0, -6.0, -3.6, 3.0), (-2.0, -3.6, -4.4, 2.3), (-4.6, -2.6, -3.4, 2.1), (-5.6, -2.8, -2.6, 2.0)]
    for name, z in (('n', 1.0), ('f', -1.0)):
        pose['thigh_' + name] = ((5.0, -7.0, z * 5.4), (6.0, 4.8, 3.6), (-1.0, 0.3, 0.0))
        pose['leg_h' + name] = [(1.6, -4.4, z * 6.2, 2.6), (5.0, -3.6, z * 6.2, 2.2),
                                (2.0, -3.0, z * 4.8, 2.05), (1.0, -3.0, z * 4.2, 1.95)]
    pose['tail'] = tail_from(pose['hip'], [(4.4, 1.0, 0.0), (6.6, -1.4, 1.6), (6.0, -2.4, 5.0), (2.6, -2.4, 7.4), (-1.0, -2.4, 7.6)], 2.3, 1.6)
    return pose


def fall_pose():
    """Dropping through the air, legs spread wide; seen from the front."""
    c, h = (-5.0, -12.0, 0.0), (5.0, -12.4, 0.0)
    pose = stand_pose(chest=c, hip=h, head_at=(-10.2, -15.6, 0.0),
                      head={'yaw': 0, 'eyes': 'wide', 'ears': 'flat', 'mouth': 'open1', 'pitch': 6},
                      tail=[(4.2, -2.4), (7.0, -6.2), (8.0, -10.4), (7.0, -14.0), (5.0, -16.0)])
    pose['r_chest'] = (6.6, 7.0, 7.0)
    pose['r_belly'] = (None, 6.6, 7.2)
    pose['r_hip'] = (6.2, 6.8, 7.2)
    pose['leg_fn'] = [(-5.4, -9.0, 3.4, 3.0), (-7.0, -7.4, 8.0, 2.5), (-8.4, -4.6, 11.6, 2.2), (-9.0, -3.8, 12.6, 2.1)]
    pose['leg_ff'] = [(-5.4, -9.0, -3.4, 3.0), (-7.0, -7.4, -8.0, 2.5), (-8.4, -4.6, -11.6, 2.2), (-9.0, -3.8, -12.6, 2.1)]
    for name, z in (('n', 1.0), ('f', -1.0)):
        pose['thigh_' + name] = ((5.6, -9.4, z * 5.0), (5.6, 4.4, 3.4), (0.2, 0.6, z * 1.0))
        pose['leg_h' + name] = [(6.0, -6.2, z * 7.8, 2.7), (6.6, -4.4, z * 10.0, 2.4),
                                (6.0, -1.6, z * 11.6, 2.2), (5.0, -1.2, z * 12.2, 2.1)]
    return pose


def landed_pose():
    pose = crouch_pose(low=0.4, head={'eyes': 'wide', 'ears': 'flat', 'yaw': 0})
    pose['r_chest'] = (6.8, 7.4, 7.2)
    pose['r_belly'] = (None, 6.8, 7.6)
    pose['r_hip'] = (6.4, 7.2, 7.8)
    pose['leg_fn'] = [(-5.0, -6.8, 3.6, 3.0), (-6.0, -3.6, 6.6, 2.4), (-8.0, -2.1, 8.6, 2.1), (-9.2, -2.0, 9.0, 2.0)]
    pose['leg_ff'] = [(-4.4, -6.8, -3.6, 3.0), (-5.6, -3.6, -6.6, 2.4), (-7.6, -2.1, -8.6, 2.1), (-8.8, -2.0, -9.0, 2.0)]
    return pose


# ---------------------------------------------------------------- getting up, rolling

def stretch_up_pose(stage):
    """0 rear up, 1 front stretched, 2 back arched, 3 shake."""
    if stage == 0:
        pose = bow_pose(deep=1.0)
        pose['hip'] = (5.0, -13.0, 0.0)
        return stand_like(pose)
    if stage == 1:
        return bow_pose(deep=1.0)
    if stage == 2:
        return stand_pose(chest=(-5.0, -17.0, 0.0), hip=(5.4, -17.0, 0.0), arch=(0, -2.8, 0),
                          head_at=(-9.8, -17.8, 0.0), head={'pitch': -14, 'eyes': 'half'},
                          tail=[(4.2, -2.0), (7.8, -4.4), (10.0, -8.0), (10.8, -12.0), (10.4, -15.6)])
    return stand_pose(head={'roll': 18, 'ears': 'flat', 'eyes': 'closed', 'yaw': 0},
                      tail=[(4.3, -2.6), (8.0, -6.0), (10.4, -9.0), (12.2, -12.2), (13.2, -15.4)])


def stand_like(pose):
    """Recompute the hind legs after the hips moved."""
    h = pose['hip']
    for name, z in (('n', SIDE_Z), ('f', -SIDE_Z)):
        chain, thigh = hind_leg((h[0] + 0.5, h[1] + 2.0, z * 0.9), (h[0] + 1.0, -2.05, z))
        pose['leg_h' + name] = chain
        pose['thigh_' + name] = thigh
    pose['tail'] = tail_from(h, [(4.0, -3.0), (7.4, -7.0), (8.6, -11.4), (7.4, -15.0), (4.8, -16.4)], 2.3, 1.5)
    return pose


def back_pose(paws=0):
    """Lying on the back, belly up, paws in the air; paws 1 and 2 bat with the fore paws."""
    c, h = (-5.0, -6.6, 0.0), (5.6, -6.4, 0.0)
    pose = {
        'chest': c, 'hip': h, 'down': (0, -1, 0.12), 'arch': (0, 0.4, 0),
        'r_chest': (6.4, 6.2, 6.4), 'r_belly': (None, 5.8, 6.4), 'r_hip': (6.0, 6.0, 6.4),
        'neck': [(c[0] - 1.0, c[1] + 0.4, 0, 4.8), (-9.0, -6.8, 1.0, 4.4)],
        'head': {'at': (-9.8, -8.0, 1.6), 'yaw': 62, 'roll': 14, 'pitch': 0, 'eyes': 'open', 'mouth': 'smile'},
    }
    a = {0: (0.0, 0.0), 1: (-2.4, 1.4), 2: (1.4, -2.4)}[paws]
    pose['leg_fn'] = [(-5.6, -11.0, 3.0, 2.7), (-7.8, -14.6, 3.4, 2.2),
                      (-6.2 + a[0] * 0.5, -18.0 + a[0], 3.6, 2.05), (-6.6 + a[0] * 0.5, -19.2 + a[0], 3.6, 1.95)]
    pose['leg_ff'] = [(-4.4, -11.0, -3.0, 2.7), (-5.8, -14.2, -3.4, 2.2),
                      (-3.6 + a[1] * 0.5, -17.2 + a[1], -3.6, 2.05), (-3.8 + a[1] * 0.5, -18.4 + a[1], -3.6, 1.95)]
    pose['thigh_n'] = ((5.6, -10.0, 3.6), (5.2, 4.0, 3.0), (-0.3, -1.0, 0.0))
    pose['thigh_f'] = ((5.6, -10.0, -3.6), (5.2, 4.0, 3.0), (-0.3, -1.0, 0.0))
    pose['leg_hn'] = [(4.6, -13.6, 3.8, 2.5), (7.4, -15.2, 3.9, 2.1), (7.8, -17.6, 3.9, 2.05), (7.2, -18.8, 3.9, 1.95)]
    pose['leg_hf'] = [(5.0, -13.4, -3.8, 2.5), (8.6, -14.0, -3.9, 2.1), (9.8, -16.0, -3.9, 2.05), (9.6, -17.2, -3.9, 1.95)]
    pose['tail'] = tail_from(h, [(4.4, 1.6, -1.0), (7.0, 3.6, -1.6), (8.6, 4.6, 0.6), (9.0, 4.6, 3.6), (8.0, 4.6, 6.4)], 2.3, 1.6)
    return pose


def loaf_paws_out():
    pose = loaf_pose()
    c = pose['chest']
    for name, z in (('leg_fn', 3.5), ('leg_ff', -3.5)):
        pose[name] = [(c[0] - 2.0, -3.2, z, 2.5), (c[0] - 6.0, -2.4, z, 2.3),
                      (c[0] - 10.0, -2.1, z, 2.1), (c[0] - 11.4, -2.0, z, 2.0)]
    return pose


# ---------------------------------------------------------------- the sheet

FRONT = {'yaw': 90}
SIDE = {}

MOUTH_PAW = (-10.6, -19.8, 3.4)
FACE_PAW = (-11.0, -23.6, 3.2)
EAR_PAW = (-7.4, -29.0, 5.2)
CHEST_PAW = (-9.4, -13.0, 3.4)


def sit(paw=None, elbow=None, **head):
    pose = sit_pose(head=head)
    if paw is not None:
        pose = raised_paw(pose, 'leg_fn', paw, elbow)
    return pose


def neck_scratch(up):
    pose = sit_pose(head={'roll': -16, 'eyes': 'happy', 'yaw': -8})
    pose['thigh_n'] = ((0.0, -9.0, 7.4), (6.2, 5.0, 4.2), (-0.5, -1.0, 0.5))
    pose['leg_hn'] = [(-2.0, -13.0, 9.4, 2.6), (-0.6, -17.0 - up, 11.0, 2.2),
                      (-3.4, -20.6 - up, 10.0, 2.05), (-4.6, -21.6 - up, 9.4, 1.95)]
    return pose


def table():
    """Image number -> (pose, view keywords)."""
    t = {}
    t[1] = (stand_pose(), SIDE)
    for k in range(6):
        t[2 + k] = (walk_pose(k), SIDE)
    stand, seated = stand_pose(), sit_pose()
    t[8] = (blend(stand, seated, 0.3), {'yaw': 35})
    t[9] = (blend(stand, seated, 0.7), {'yaw': 66})
    t[10] = (sit(eyes='wide'), FRONT)
    t[11] = (loaf_pose(), FRONT)
    t[12] = (loaf_pose(head={'eyes': 'half', 'mouth': 'open2', 'pitch': 6}), FRONT)
    t[13] = (loaf_pose(head={'eyes': 'closed', 'mouth': 'yawn', 'pitch': 14, 'ears': 'back'}), FRONT)
    t[14] = (sit(), FRONT)
    t[15] = (sit(eyes='closed'), FRONT)
    t[16] = (sit(MOUTH_PAW, eyes='half', pitch=-6), FRONT)
    t[17] = (sit(MOUTH_PAW, eyes='closed', mouth='lick', pitch=-6), FRONT)
    t[18] = (loaf_pose(head={'ears': ('up', 'back')},
                       tail=[(5.0, -2.2, 0.0), (4.0, -2.0, 8.2), (-2.0, -1.9, 11.4), (-7.6, -2.6, 11.0), (-10.0, -6.0, 9.4)]), FRONT)
    t[19] = (squeeze(run_pose(False), 0.9), SIDE)
    t[20] = (run_pose(True), SIDE)
    t[21] = (sit(eyes='half', mouth='open2', pitch=8), FRONT)
    t[22] = (sit(eyes='closed', mouth='yawn', pitch=16, ears='back'), FRONT)
    t[23] = (sit(roll=22, eyes='open'), FRONT)
    t[24] = (sit(roll=10, eyes='open_r'), FRONT)
    t[25] = (blend(stand, seated, 0.3), {'yaw': -35})
    t[26] = (blend(stand, seated, 0.7), {'yaw': -66})
    t[27] = (sit_pose(), {'yaw': -90})
    t[28] = (sit_side_pose(), SIDE)
    t[29] = (sit_side_pose(head={'eyes': 'happy', 'pitch': -10, 'roll': 10}, scratch=0.0), SIDE)
    t[30] = (sit_side_pose(head={'eyes': 'happy', 'pitch': -10, 'roll': 10}, scratch=2.0), SIDE)
    t[31] = (sit(CHEST_PAW, eyes='half', pitch=-14, mouth='lick'), FRONT)
    t[32] = (sit(FACE_PAW, eyes='closed', roll=8), FRONT)
    t[33] = (sit((-10.6, -22.6, 2.0), eyes='closed', roll=4), FRONT)
    t[34] = (sit(roll=-22, eyes='open'), FRONT)
    t[35] = (sit(roll=-10, eyes='open_l'), FRONT)
    t[36] = (tail_swish(0), SIDE)
    t[37] = (tail_swish(1), SIDE)
    t[38] = (climb_pose(1.0), {'pitch': 90, 'yaw': -90, 'fit': 'middle'})
    t[39] = (squeeze(crouch_pose(), 0.9), SIDE)
    t[40] = (squeeze(crouch_pose(rear=1.4, wag=-1.0), 0.9), SIDE)
    t[41] = (squeeze(crouch_pose(rear=0.6, wag=1.2), 0.9), SIDE)
    t[42] = (squeeze(run_pose(False), 0.86), {'pitch': -24, 'fit': 'middle'})
    t[43] = (squeeze(land_pose(), 0.9, 0.96), SIDE)
    t[44] = (climb_down_pose(1.0), {'pitch': -90, 'yaw': 90, 'fit': 'middle'})
    t[45] = (sit(pitch=24, yaw=-14, eyes='up'), FRONT)
    t[46] = (sit(pitch=20, yaw=14, eyes='up'), FRONT)
    t[47] = (slide_pose(), {'pitch': 90, 'yaw': -90, 'fit': 'middle'})
    t[48] = (curl_pose(0.0, tuck=1.0), {'yaw': -35, 'elev': 30, 'fit': 'bottom'})
    t[49] = (curl_pose(0.6, tuck=1.0), {'yaw': -35, 'elev': 30, 'fit': 'bottom'})
    t[50] = (lie_pose(tail=0), {'elev': 30, 'fit': 'bottom'})
    t[51] = (lie_pose(tail=1), {'elev': 30, 'fit': 'bottom'})
    t[52] = (lie_pose(tail=2), {'elev': 30, 'fit': 'bottom'})
    t[53] = (blend(sit_pose(), loaf_pose(), 0.5), FRONT)
    t[54] = (lie_pose(), {'elev': 30, 'fit': 'bottom'})
    t[55] = (lie_pose(head_up=False, eyes='sleep'), {'elev': 30, 'fit': 'bottom'})
    t[56] = (lie_pose(head_up=False, eyes='sleep', breathe=0.6), {'elev': 30, 'fit': 'bottom'})
    t[57] = (loaf_paws_out(), {'yaw': 55})
    t[58] = (stretch_up_pose(0), {'yaw': 45})
    t[59] = (stretch_up_pose(1), {'yaw': 45})
    t[60] = (stretch_up_pose(2), {'yaw': 50})
    t[61] = (sit(roll=20, ears='flat', eyes='closed', yaw=10), FRONT)
    t[62] = (squeeze(jump_crouch(False), 0.9), SIDE)
    t[63] = (squeeze(run_pose(False), 0.84), {'pitch': 34, 'fit': 'middle'})
    t[64] = (squeeze(land_pose(), 0.9, 0.96), SIDE)
    t[65] = (sit(pitch=-38, eyes='closed', mouth='lick'), FRONT)
    t[66] = (sit(MOUTH_PAW, eyes='closed', mouth='lick', pitch=-4, yaw=8), FRONT)
    t[67] = (sit((-10.0, -21.8, 1.8), eyes='closed', mouth='closed', pitch=-2, yaw=8), FRONT)
    t[68] = (sit(FACE_PAW, eyes='closed', roll=10), FRONT)
    t[69] = (lie_pose(knead=0, eyes='half'), {'elev': 30, 'fit': 'bottom'})
    t[70] = (lie_pose(knead=1, eyes='half'), {'elev': 30, 'fit': 'bottom'})
    t[71] = (squeeze(jump_crouch(True), 0.9), SIDE)
    t[72] = (sit(EAR_PAW, eyes='closed', roll=16), FRONT)
    t[73] = (sit(), FRONT)
    t[74] = (sit(mouth='meow', pitch=8), FRONT)
    t[75] = (scratch_wall_pose(True), {'pitch': 76, 'yaw': -90, 'fit': 'bottom'})
    t[76] = (loaf_pose(head={'yaw': -30, 'eyes': 'open_l'}), FRONT)
    t[77] = (loaf_pose(head={'yaw': 30, 'eyes': 'open_r'}), FRONT)
    t[78] = (loaf_pose(head={'eyes': 'half'}), FRONT)
    t[79] = (loaf_pose(head={'eyes': 'sleep', 'pitch': -6}), FRONT)
    t[80] = (loaf_pose(head={'eyes': 'sleep', 'pitch': -18}), FRONT)
    t[81] = (squeeze(sniff_pose(1.0), 0.9, 1.0, 0.6), SIDE)
    t[82] = (squeeze(sniff_pose(0.66), 0.9, 1.0, 0.6), SIDE)
    t[83] = (squeeze(sniff_pose(0.33), 0.9, 1.0, 0.6), SIDE)
    t[84] = (neck_scratch(0.0), FRONT)
    t[85] = (neck_scratch(2.2), FRONT)
    t[86] = (sit(ears='flat', eyes='wide'), FRONT)
    t[87] = (sit(ears='up', eyes='wide', pitch=6), FRONT)
    t[88] = (squeeze(dangle_pose(0), 0.86), {'pitch': 90, 'yaw': 90, 'fit': 'middle'})
    t[89] = (squeeze(dangle_pose(1), 0.86), {'pitch': 90, 'yaw': 90, 'fit': 'middle'})
    t[90] = (sit(MOUTH_PAW, eyes='half', pitch=-4), FRONT)
    t[91] = (sit(MOUTH_PAW, eyes='closed', mouth='lick', pitch=-4), FRONT)
    t[92] = (sit(EAR_PAW, eyes='closed', roll=18), FRONT)
    t[93] = (sit((-8.6, -28.4, 4.2), eyes='closed', roll=12), FRONT)
    t[94] = (lie_pose(), {'yaw': 40, 'elev': 20, 'fit': 'bottom'})
    t[95] = (blend(lie_pose(), back_pose(0), 0.5), {'yaw': 20, 'elev': 10, 'fit': 'bottom'})
    t[96] = (back_pose(0), {'elev': 8, 'fit': 'bottom'})
    t[97] = (back_pose(1), {'elev': 8, 'fit': 'bottom'})
    t[98] = (back_pose(2), {'elev': 8, 'fit': 'bottom'})
    t[99] = (loaf_pose(tail=[(5.0, -2.2, 0.0), (4.0, -2.0, 8.2), (-2.0, -1.9, 11.4), (-7.6, -3.4, 11.0), (-9.6, -7.6, 9.6)]), FRONT)
    t[100] = (loaf_pose(), FRONT)
    t[101] = (squeeze(dangle_loaf_pose(), 0.86), {'pitch': 90, 'yaw': 90, 'spin': 8, 'fit': 'middle'})
    t[102] = (squeeze(dangle_loaf_pose(), 0.86), {'pitch': 90, 'yaw': 90, 'spin': -8, 'fit': 'middle'})
    t[103] = (fall_pose(), {'yaw': 90, 'fit': 'middle'})
    t[104] = (landed_pose(), {'yaw': 74})
    t[105] = (squeeze(bow_pose(), 0.94), SIDE)
    t[106] = (squeeze(bow_pose(yawn=True), 0.94), SIDE)
    t[107] = (curl_pose(0.0), {'elev': 30, 'fit': 'bottom'})
    t[108] = (curl_pose(0.6), {'elev': 30, 'fit': 'bottom'})
    assert sorted(t) == list(range(1, 109))
    return t


def inside(img):
    """True when the picture keeps a free pixel on every side of the cell."""
    last = len(img) - 1
    for y, row in enumerate(img):
        if (y == 0 or y == last) and any(k != 'key' for k in row):
            return False
        if row[0] != 'key' or row[-1] != 'key':
            return False
    return True


# Ways to make a pose fit its cell, least change first: move it sideways,
# then shorten it (squeeze keeps its thickness), then lower its top.
FITS = sorted(((fy, fx, dx, dy) for fy in (1.0, 0.97, 0.94, 0.91)
               for fx in (1.0, 0.96, 0.92, 0.88, 0.84, 0.8, 0.76)
               for dx in (0, 1, -1, 2, -2, 3, -3) for dy in (0, -1)),
              key=lambda f: ((1 - f[0]) * 3 + (1 - f[1]) + abs(f[2]) * 0.01 + abs(f[3]) * 0.3))


# Cells that play one after another share one fit, so the cat does not jump
# or change length between them.
GROUPS = [
    range(1, 8), (19, 20), (36, 37), (39, 40, 41), (43, 64), (62, 71), (81, 82, 83), (105, 106),
    (28, 29, 30), (50, 51, 52, 54, 55, 56, 69, 70), (48, 49), (107, 108), (96, 97, 98),
    (88, 89), (101, 102), (58, 59, 60),
]


def _fitted(pose, view, fit):
    fy, fx, dx, dy = fit
    p = pose if (fx, fy) == (1.0, 1.0) else squeeze(pose, fx, fy)
    v = dict(view)
    v['shift'] = (v.get('shift', (0, 0))[0] + dx, v.get('shift', (0, 0))[1] + dy)
    return render(p, **v)


def cell(n, tbl=None):
    """Key-name rows of image n, fitted inside its cell (with the cells of its group)."""
    tbl = tbl or table()
    members = tuple(next((list(g) for g in GROUPS if n in g), [n]))
    if members not in _FITTED:
        _FITTED[members] = None
        for fit in FITS:
            imgs = {m: _fitted(tbl[m][0], tbl[m][1], fit) for m in members}
            if all(inside(img) for img in imgs.values()):
                _FITTED[members] = imgs
                break
    if _FITTED[members] is None:
        return _fitted(tbl[n][0], tbl[n][1], FITS[0])
    return _FITTED[members][n]


_FITTED = {}  # group of image numbers -> their fitted pictures

#!/usr/bin/env python3
"""Writes the kinetic fit data files shipped in apps/files/kinetics/.

Each file holds start values of a mechanism's parameters and "measured"
element values. The element values are computed here from a set of true
parameter values with the window's own mechanism (steady state, Jacobian,
derivative vectors), so the data are exactly what the mechanism gives and an
optimisation started from the file's values can find the true ones again.
The start values are the true ones moved by 10 to 30 percent.

Element values from the linearised kinetics: Y_F(s) = w^T (sI - J)^-1 u,
poles = eigenvalues of J, residue r_k at pole p_k; (LR) branch L = 1/r,
R = -p/r; (CR) branch C = -r/p^2, R = p/r. Pure Python, run by hand:
    python3 scripts/make_kinetics_data.py apps/files/kinetics
"""
import cmath
import math
import os
import sys

F = 96489.0


# ---- small linear algebra ---------------------------------------------------

def matmul(a, b):
    n, m, p = len(a), len(b), len(b[0])
    return [[sum(a[i][k] * b[k][j] for k in range(m)) for j in range(p)] for i in range(n)]


def faddeev(a):
    """Characteristic polynomial c (monic, c[n] = 1, det(sI-A) = sum c_k s^k)
    and the matrices M_k with adj(sI - A) = sum_{k=1..n} M_k s^(n-k)."""
    n = len(a)
    eye = [[1.0 if i == j else 0.0 for j in range(n)] for i in range(n)]
    c = [0.0] * (n + 1)
    c[n] = 1.0
    mats = []
    m = [[0.0] * n for _ in range(n)]
    for k in range(1, n + 1):
        am = matmul(a, m)
        m = [[am[i][j] + c[n - k + 1] * eye[i][j] for j in range(n)] for i in range(n)]
        mats.append(m)
        amk = matmul(a, m)
        c[n - k] = -sum(amk[i][i] for i in range(n)) / k
    return c, mats


def poly_roots(c):
    """Roots of the monic polynomial sum c_k s^k (Durand-Kerner)."""
    n = len(c) - 1
    f = lambda s: sum(c[k] * s ** k for k in range(n + 1))
    scale = max(abs(x) for x in c[:n]) ** (1.0 / n) + 1.0
    z = [scale * cmath.exp(2j * math.pi * k / n + 0.4j) for k in range(n)]
    for _ in range(2000):
        nz = []
        for i in range(n):
            d = 1.0
            for j in range(n):
                if j != i:
                    d *= z[i] - z[j]
            nz.append(z[i] - f(z[i]) / d)
        z = nz
    # polish with Newton
    df = lambda s: sum(k * c[k] * s ** (k - 1) for k in range(1, n + 1))
    for i in range(n):
        for _ in range(50):
            z[i] = z[i] - f(z[i]) / df(z[i])
    return z


def branches(J, u, w, cr_based):
    """Branch elements [(C or L, R)] and the poles, ordered as the windows
    order them: n = 2 the larger pole first, n >= 3 ascending."""
    n = len(J)
    c, mats = faddeev(J)
    num = [sum(w[i] * sum(mk[i][j] * u[j] for j in range(n)) for i in range(n)) for mk in mats]  # s^(n-1) .. s^0
    N = lambda s: sum(num[k] * s ** (n - 1 - k) for k in range(n))
    poles = poly_roots(c)
    for p in poles:
        assert abs(p.imag) < 1e-9 * abs(p), "complex poles: %r" % poles
    poles = sorted(p.real for p in poles)
    if n == 2:
        poles = poles[::-1]
    if n == 4:  # the pole nearest to zero is the fourth pair
        poles = sorted(poles[:3]) + [poles[3]]
    out = []
    for k, p in enumerate(poles):
        d = 1.0
        for j, q in enumerate(poles):
            if j != k:
                d *= p - q
        r = N(p) / d
        if cr_based:
            out.append((-r / p ** 2, p / r))
        else:
            out.append((1.0 / r, -p / r))
    return out, poles


def admittance0(J, u, w):
    """Y_F(0) = -w^T J^-1 u, by the adjugate."""
    n = len(J)
    c, mats = faddeev(J)
    num0 = sum(w[i] * sum(mats[-1][i][j] * u[j] for j in range(n)) for i in range(n))
    return num0 / c[0]


def circuit_row(cdl, g_t, J, u, w, cr_based):
    br, _ = branches(J, u, w, cr_based)
    if cr_based:
        e2 = 1.0 / (g_t - sum(1.0 / R for (_, R) in br))
    else:
        e2 = 1.0 / g_t
    row = [cdl, e2]
    for (x, R) in br:
        row += [x, R]
    return row


# ---- mechanisms ---------------------------------------------------------------

def nickel(p, E):
    """Closed form of the nickel window: Rt, R, L and the current. Steps
    NiOH+ + e -> NiOH(ad) (v1 = k1 (1 - theta) c) and NiOH(ad) + e -> Ni
    (v3 = beta k3 theta c), beta dtheta/dt = v1 - v3, I = F (v1 + v3); the
    linearisation gives 1/Rt = I (b1 + b3)/2, Y_F = (1/L)/(s + R/L) with
    R/L = c (k1 + beta k3)/beta and 1/R = I (1 - 2 theta)(b1 - b3)/2, so that
    1/Rt + 1/R = -dI/dE."""
    k10, k30, b1, b3, conc, beta = p
    k1 = k10 * math.exp(-b1 * E)
    k3 = k30 * math.exp(-b3 * E)
    th = k1 / (k1 + beta * k3)
    a = 4 * F * k1 * (1 - th) * conc
    c = 4 * F * beta * k3 * th * conc
    I = a * c / (a + c)
    Rt = 1 / (0.5 * I * (b1 + b3))
    R = 1 / (0.5 * I * (1 - 2 * th) * (b1 - b3))
    L = R * beta / (conc * (k1 + beta * k3))
    return th, I, Rt, L, R


def optim_a(p, E):
    k0 = p[0:8:2]
    b = p[1:8:2]
    gamma = p[8]
    k3, k4, k5, k6 = [k0[i] * math.exp(b[i] * (E - 1.1)) for i in range(4)]
    b3, b4, b5, b6 = b
    uu = 0.65 * k3 * (k5 + k6) + 0.35 * k5 * k6
    t1 = 0.35 * k5 * k6 / uu
    t2 = 0.65 * k3 * k6 / uu
    I = F * (2 * k3 * t1 + 3 * k5 * t2 + k4)
    # dI/dE at constant coverages: the two electrons of step 3 as in I.
    g = F * (2 * b3 * k3 * t1 + 3 * b5 * k5 * t2 + b4 * k4)
    J = [[0.65 * k3 + 0.35 * k6, 0.35 * k6], [-0.65 * (k3 - k6), 0.65 * k6 + k5]]
    J = [[-x / gamma for x in row] for row in J]
    u = [(b6 - b3) * 0.65 * k3 * t1 / gamma, ((b6 - b5) * k5 * t2 + 0.65 * k3 * (b3 - b6) * t1) / gamma]
    w = [2 * F * k3, 3 * F * k5]
    return (t1, t2), I, g, J, u, w


def optim_b(p, E):
    k0 = p[0:12:2]
    b = p[1:12:2]
    gamma = p[12]
    k1, k2, k3, k4, k5, k6 = [k0[i] * math.exp(b[i] * E) for i in range(6)]
    b1, b2, b3, b4, b5, b6 = b
    uu = k6 * (k1 * k4 + k2 * k3) + k2 * k4 * (k6 + k3 + k5)
    t1 = k1 * k4 * k6 / uu
    t2 = k2 * k3 * k6 / uu
    t3 = k2 * k4 * (k3 + k5) / uu
    t0 = 1 - t1 - t2 - t3
    I = F * ((k1 + k5) * t0 + k2 * t1 + k4 * t2 + k6 * t3) - 0.001
    # The constant 0.001 of the current has no slope: not in 1/Rt.
    g = F * ((b1 * k1 + b5 * k5) * t0 + b2 * k2 * t1 + b4 * k4 * t2 + b6 * k6 * t3)
    J = [[k1 + k2, k1, k1], [k3, k3 + k4, k3], [k5, k5 - k4, k5 + k6]]
    J = [[-x / gamma for x in row] for row in J]
    u = [(b1 * k1 * t0 - b2 * k2 * t1) / gamma, (b3 * k3 * t0 - b4 * k4 * t2) / gamma,
         (b5 * k5 * t0 + b4 * k4 * t2 - b6 * k6 * t3) / gamma]
    # The derivatives of the current itself (theta0 = 1 - theta1 - theta2 - theta3).
    w = [F * (k2 - k1 - k5), F * (k4 - k1 - k5), F * (k6 - k1 - k5)]
    return (t1, t2, t3), I, g, J, u, w


def chromium(p, E):
    """The thirteen element values of the chromium window in closed form."""
    p=list(p); p[7]=p[5]; p[11]=p[9]
    k01,b1,k02,b2,k03,b3,km03,bm3,k04,b4,km04,bm4,k05,b5,k06,b6,k07,b7,k,box,Cdl,gh,gox0,H,beta,Ag=p
    k1=k01*math.exp(b1*E);k2=k02*math.exp(b2*E);k3=k03*math.exp(b3*E);km3=km03*math.exp(b3*E)
    k4=k04*math.exp(b4*E);k5=k05*math.exp(b5*E);k6=k06*math.exp(b6*E);k7=k07*math.exp(b7*E);gox=gox0*math.exp(box*E)
    A=1e-10*math.exp(40*E);D=9.75e-5*math.exp(19*E);Q=F*Ag*beta
    th=k3*H/(k4*beta); th=min(th,1.0); phi=k6/(k6+k7)
    g=1-gh-gox+gh*gox
    T1=(1+(gh-1)*th+(gox-1)*phi+g*th*phi)*2*Q*k5*b5
    T2=(k6*b6*(1-phi)-k7*b7*phi)*2*Q
    T3=-F*Ag*b3*H*(k3*(1-phi)+km3*phi)
    P1=(g*phi+gh-1)*2*Q*k5
    P2=((g*th+gox-1)*k5-(k6+k7)+0.5*H*(k3-km3))*2*Q
    P3=(phi*th*(gh-1)+phi)*2*Q*k5
    U1=(k3*H*b3/beta-k4*b4*th)/k4
    U2=(k6*b6*(1-phi)-k7*b7*phi)/(k6+k7)
    U3=box*gox
    Rb=1/(P1*U1);Lb=Rb/k4
    Rpass=1/(-P2*U2);Cpass=1/(Rpass*(k6+k7))
    Rgox=1/(-P3*U3);Cgox=1/(Rgox*k)
    Rt=1/(T1+T2+T3-1/Rpass-1/Rgox)
    Rdiff=1/((k1*b1*beta-k2*b2*A)*2*F*(1-Ag))
    Ydiff=math.sqrt(1e-6)/(k2*Rdiff);B=D/math.sqrt(1e-6)
    G=1/Rt+1/(Rdiff+B/Ydiff)+1/Rb
    return [Cdl,1.0,Rt,Rdiff,Ydiff,B,Rpass,Cpass,Rb,Lb,Rgox,Cgox,1.0],G,th,phi


def optim_d(p, E):
    """Zinc deposition with four intermediates (example D and the zinc
    electrowinning window): parameters k0_i, b_i (i = 1..12), Gamma, Cdl."""
    k = [0.0]
    b = [0.0]
    for i in range(1, 13):
        s = -1.0 if i == 10 else 1.0
        k.append(p[2 * i - 2] * math.exp(-s * p[2 * i - 1] * (E + 1.4)))
        b.append(p[2 * i - 1])
    gamma = p[24]
    tOH = k[7] / (k[7] + k[8] + k[9])
    tH = (1 - tOH) * k[1] / (k[1] + k[2] * (1 + k[6] / k[5]))
    tp = (k[2] * k[6]) / (k[1] * k[5]) * tH
    ts = (k[3] / k[4]) * tp
    I = 2 * F * (k[2] * tH + k[5] * tp + k[11] * tOH + k[12] * ts - k[10])
    g = (F * (b[1] + b[2]) * k[2] * tH + F * (b[5] + b[6]) * k[5] * tp + 2 * F * b[10] * k[10]
         + 2 * F * b[11] * k[11] * tOH + 2 * F * b[12] * k[12] * ts)
    G = [[k[7] + k[8] + k[9], 0, 0, 0], [k[1], k[1] + k[2], k[1], 0], [k[6], k[6], k[5] + k[6], 0],
         [0, 0, -k[3], k[4]]]
    J = [[-x / gamma for x in row] for row in G]
    u = [-b[9] * k[9] * tOH / gamma, (b[1] - b[2]) * k[2] * tH / gamma, (b[6] - b[5]) * k[5] * tp / gamma,
         b[3] * k[3] * tp / gamma]
    w = [F * (2 * k[11] - k[1] - k[6]), F * (k[2] - k[1] - k[6]), F * (k[5] - k[1] - k[6]), 2 * F * k[12]]
    return (tOH, tH, tp, ts), I, g, J, u, w


# ---- writing -------------------------------------------------------------------

def num(x):
    return "%.10g" % x


def write_basic(path, records, potentials, rows, flags=None):
    with open(path, "w") as f:
        f.write("%d\n" % len(records))
        for (value, typ, name) in records:
            f.write("%s %d %s\n" % (num(value), typ, name))
        f.write("%d\n" % len(potentials))
        f.write(" ".join(num(e) for e in potentials) + "\n")
        f.write("%d\n" % len(rows[0]))
        for row in rows:
            f.write(" ".join(num(v) for v in row) + "\n")
        if flags:
            for row in flags:
                f.write(" ".join(str(v) for v in row) + "\n")


def moved(values, factors):
    return [v * f for v, f in zip(values, factors)]


def make_nickel(folder):
    # b1, b3, [NiOH+] and beta as the window's built-in values; k10 and k30 so
    # that the coverage is one half at -1.02 V (the middle of the fit
    # potentials) and the current there is 10 mA/cm2.
    b1, b3, conc, beta = 20.0, 10.0, 0.001, 1e-6
    Em = -1.02
    bk3 = 0.01 / (2 * F * conc * 0.5)
    k30 = bk3 / (beta * math.exp(-b3 * Em))
    k10 = bk3 * math.exp(b1 * Em)
    truth = [k10, k30, b1, b3, conc, beta]
    start = moved(truth, [1.3, 0.7, 1.1, 0.9, 1, 1])
    names = ["k10", "k30", "b1", "b3", "[NiOH+]", "beta"]
    types = [1, 1, 1, 1, 0, 0]
    pots = [-0.95, -0.98, -1.03, -1.10]
    rows = []
    for E in pots:
        th, I, Rt, L, R = nickel(truth, E)
        rows.append([9.5, 9e-6, Rt, L, R])
    write_basic(os.path.join(folder, "ni_dep.dat"), list(zip(start, types, names)), pots, rows)
    return truth


def make_optim_a(folder):
    truth = [2e-9, 22.0, 1e-9, 12.0, 5e-10, 15.0, 8e-10, 30.0, 2e-9, 5e-5]
    start = moved(truth, [1.3, 0.9, 0.7, 1.1, 1.3, 0.9, 0.7, 1.1, 1.2, 1.0])
    names = ["k03", "b3", "k04", "b4", "k05", "b5", "k06", "b6", "Gamma", "Cdl"]
    types = [1, 2, 1, 2, 1, 2, 1, 2, 1, 0]
    pots = [1.25, 1.30, 1.35, 1.40, 1.45, 1.50]
    for fname, cr in (("optimA1.dat", False), ("optimA2.dat", True)):
        rows = []
        for E in pots:
            th, I, g, J, u, w = optim_a(truth, E)
            rows.append(circuit_row(truth[9], g, J, u, w, cr))
        write_basic(os.path.join(folder, fname), list(zip(start, types, names)), pots, rows)
    return truth


def make_optim_bc(folder):
    pots = [-0.25, -0.30, -0.35, -0.40, -0.45]
    names = ["k01", "b1", "k02", "b2", "k03", "b3", "k04", "b4", "k05", "b5", "k06", "b6", "Gamma", "Cdl"]
    # Free: the six k0 and Gamma; the potential coefficients (the Tafel slopes,
    # known from the polarization curve) and Cdl are fixed at their true
    # values. With all thirteen free the misfit's Jacobian has singular values
    # down to 2e-3 (condition 1e4 to 6e4) and the simplex stalls 20 to 40
    # percent off; with these seven it recovers them from starts up to a
    # factor of 5 off.
    types = [1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0]
    cases = {
        # Every step is an anodic electron transfer (the current counts each
        # with a plus sign), so every b is positive, 8 to 22 1/V (Tafel slopes
        # of 45 to 125 mV).
        # B: the intermediates form fast and leave slowly.
        # Steps 1-2 fast, 3-4 medium, 5-6 slow: three well separated real
        # relaxations.
        "B": [2e-4, 18.0, 4e-5, 10.0, 1.5e-5, 16.0, 3e-6, 8.0, 1e-6, 14.0, 5e-7, 12.0, 1e-8, 4e-5],
        # C: slower adsorption, a stronger potential dependence of the leaving steps.
        "C": [6e-5, 20.0, 8e-5, 14.0, 5e-6, 22.0, 6e-6, 12.0, 3e-7, 18.0, 9e-7, 15.0, 2e-8, 3e-5],
    }
    truths = {}
    for case, truth in cases.items():
        start = moved(truth, [1.3, 1.0, 0.7, 1.0, 1.3, 1.0, 0.7, 1.0, 1.3, 1.0, 0.7, 1.0, 1.2, 1.0])
        for suffix, cr in (("1", False), ("2", True)):
            rows = []
            for E in pots:
                th, I, g, J, u, w = optim_b(truth, E)
                rows.append(circuit_row(truth[13], g, J, u, w, cr))
            write_basic(os.path.join(folder, "optim%s%s.dat" % (case, suffix)), list(zip(start, types, names)),
                        pots, rows)
        truths[case] = truth
    return truths


def make_chromium(folder):
    # Film-forming steps anodic with b of 8 to 20 1/V; b4 > b3 so that the
    # coverage k3 [H+]/(k4 beta) falls from 0.6 at 0 V to 0.1 at 0.3 V and the
    # inductive branch is positive; b6 > b7 for a positive passivation
    # branch; box < 0 (the gox factor shrinks as the film grows) for a
    # positive gox branch; k2 small against k1 so the diffusion branch stays
    # positive up to 0.3 V. The currents (the integral of the conductance)
    # reach a few mA/cm2 at 0.3 V.
    rows = [
        ("k01", 1.0, 1), ("b1", 20.0, 2), ("k02", 1e-3, 1), ("b2", 10.0, 2),
        ("k03", 1.2e-6, 1), ("b3", 12.0, 2), ("k-03", 6e-7, 1), ("b-3", 12.0, 0),
        ("k04", 2.0, 1), ("b4", 18.0, 2), ("k-04", 1e-3, 0), ("b-4", 18.0, 0),
        ("k05", 2.0, 1), ("b5", 20.0, 2), ("k06", 5.0, 1), ("b6", 18.0, 2),
        ("k07", 1.0, 1), ("b7", 8.0, 2), ("k", 3.0, 1), ("box", -10.0, 2),
        ("Cdl", 4e-5, 0), ("gh", 0.3, 1), ("gox0", 0.6, 1), ("[H+]", 1e-3, 0),
        ("beta", 1e-9, 0), ("Ag", 0.7, 0),
    ]
    truth = [v for (_, v, _) in rows]
    factors = [1.3, 0.9, 0.7, 1.1, 1.3, 0.9, 0.7, 1.0, 0.8, 1.1, 1.0, 1.0, 1.2, 0.9, 0.8, 1.1, 1.3, 0.9,
               0.7, 1.1, 1.0, 1.2, 0.8, 1.0, 1.0, 1.0]
    start = moved(truth, factors)
    pots = [0.0, 0.05, 0.1, 0.15, 0.2, 0.25, 0.3]
    meas, flags = [], []
    for E in pots:
        el, G, th, phi = chromium(truth, E)
        # The model gives the double layer and the two CPE exponents as
        # constants: the measured ones (a CPE of 4e-5, exponents 0.92 and
        # 0.85) are shown but not compared.
        el[0], el[1], el[12] = 4e-5, 0.92, 0.85
        meas.append(el)
        flags.append([0, 0] + [1] * 10 + [0])
    write_basic(os.path.join(folder, "cr_passn2.dat"), [(v, t, n) for (n, _, t), v in zip(rows, start)], pots,
                meas, flags)
    return truth


# ---- rate-constant files ------------------------------------------------------

def write_rate_file(path, steps, constants):
    with open(path, "w") as f:
        f.write("%d\n" % len(steps))
        for name, numbers in steps:
            f.write("%-7s %s\n" % (name, " ".join(num(v) for v in numbers)))
        for name, value in constants:
            f.write("%-7s %s\n" % (name, num(value)))


def make_rate_files(folder):
    # "fedisolv.dat": k0, b, s. Every step that carries charge is anodic
    # (s = 1); step 3, the chloride adsorption, is chemical (b = 0). The b are
    # chosen so that the "OptimB" rate constants of the window give rates of
    # 1e-8..1e-7 mol/cm2 s at -0.4 V, the middle of the curve; the file's k0
    # are those same values (k03 and k05 are replaced by every case).
    fe = [("k1", (0.1, 40, 1)), ("k2", (1e-4, 23, 1)), ("k3", (1e-12, 0, 1)),
          ("k4", (1.0, 46, 1)), ("k5", (0.005, 40, 1)), ("k6", (0.1, 40, 1))]
    write_rate_file(os.path.join(folder, "fedisolv.dat"), fe, [("beta", 2e-9), ("Cdl", 4e-5)])
    # "FeinAcid.dat": k0, b, s; the reverse steps k-03, k-05, k-07 are
    # cathodic (s = -1); k03 and k07 are chemical (b = 0). The pH table of
    # the window sets k01, k03, k04, k05 and k07; the rest were found by a
    # random search (then rounded) for four relaxations well apart: the
    # element values of a pair of poles a relative distance s apart are
    # computed with errors growing as 1/s^2, and with equal reverse steps
    # (the earlier file) two relaxations stayed within 1e-6 of each other
    # over most of the range. With these values the poles of every pH are
    # real and at least 4 % apart from -1.2 to -0.6 V; where a fast
    # relaxation sweeps through a slow one (about 1 % of the range, e.g.
    # near -1.022 V) the window refuses the element values. One branch
    # carries only about a millionth of the admittance over much of the range
    # (at 113 of the 366 points of pH 0 to 5 in 10 mV steps): its residue is
    # a difference of terms a million times larger, so its L and R are
    # computed to a few digits only, and the window shows them as "n.d."
    # (BranchElementErrors). The currents stay between 1e-10 and 0.25 A/cm2.
    fea = [("k1", (5.1e8, 41.6, 1)), ("k2", (1.3, 18.7, 1)), ("k3", (3.5e-10, 0, 1)), ("k-3", (1.9e-14, 20.7, -1)),
           ("k4", (8e-6, 7.5, 1)), ("k5", (4.9e5, 32.1, 1)), ("k-5", (3.8e-12, 16.8, -1)), ("k6", (0.071, 18.2, 1)),
           ("k7", (4e-16, 0, 1)), ("k-7", (4.7e-14, 11.6, -1))]
    write_rate_file(os.path.join(folder, "FeinAcid.dat"), fea, [("beta", 2e-9), ("Cdl", 4e-5)])
    # "znwin.dat": s, then (k0, b) for no addition, "0.4M H2O2", "NiSO4".
    # Cathodic steps grow as E falls below Eo = -1.4 V (s = 1); step 10
    # ("k09", the anodic counter-reaction) has s = -1, the sign pattern of
    # the example-D mechanism. The window's 1/Rt and rate-derivative vector
    # leave out the potential dependence of steps 4, 7 and 8 (k04, k07,
    # k0-7), so those steps are chemical here (b = 0): only then is the
    # zero-frequency admittance 1/Rt + Y_F(0) the slope -dI/dE of the
    # steady-state current (tests/kinetics check it on this file). With
    # b4 = 0 the Zn* relaxation k4/Gamma is one fixed rate; k04 = 2e-8 puts it
    # at 10 1/s, below the others over the whole range, so the four poles
    # stay distinct (at least 24 % apart) and every element exists.
    # Coverages at -1.4 V: ZnOH 0.25, ZnH 0.43, Zn+ 0.11, Zn* 0.05; about
    # 10 mA/cm2. H2O2 speeds the hydroxide steps (k07 x3, k010 x2) and slows
    # hydrogen (k02 /2); NiSO4 catalyses the hydrogen steps (k01 x2, k02 x4).
    base = [("k1", 1, 1e-7, 15), ("k2", 1, 5e-8, 20), ("k3", 1, 1e-8, 10), ("k4", 1, 2e-8, 0),
            ("k5", 1, 2e-7, 20), ("k6", 1, 1e-7, 10), ("k7", 1, 1e-8, 0), ("k-7", 1, 2e-8, 0),
            ("k8", 1, 1e-8, 10), ("k9", -1, 1e-9, 10), ("k10", 1, 1e-8, 15), ("k11", 1, 1e-7, 20)]
    h2o2 = {"k7": 3.0, "k10": 2.0, "k2": 0.5}
    niso4 = {"k1": 2.0, "k2": 4.0}
    zw = [(n, (sgn, k0, b, k0 * h2o2.get(n, 1.0), b, k0 * niso4.get(n, 1.0), b)) for (n, sgn, k0, b) in base]
    write_rate_file(os.path.join(folder, "znwin.dat"), zw, [("beta", 2e-9), ("Cdl", 3e-5)])
    # "zndep.dat": s, k0, b for the nine steps; the reverse steps a0-3 and
    # a0-7 have s = -1. The window's 1/Rt and rate-derivative vector leave
    # out the potential dependence of step 5 (a04), so it is chemical here
    # (b = 0): then 1/Rt + Y_F(0) = dI/dE on every steady state, the unstable
    # one included. The values were found by a random search (then rounded)
    # for an S-shaped curve inside the window's range: one steady state from
    # 30 to 34 mV (coverage of Zn+_ad near 0.003, about 1 mA/cm2) and from
    # 46 to 50 mV (the upper branch, 0.43 to 0.61, 63 to 88 mA/cm2), and
    # three between 35 and 45 mV, every coverage inside the unit interval;
    # at 40 mV the roots are 0.0039, 0.0258 (unstable: one positive pole)
    # and 0.2323, each with three distinct real poles. The site
    # concentrations are the window's "Simul A" values; ratio = a07/a0-7
    # (a0-7 itself is derived from it).
    zd = [("a1", (1, 9.3e-9, 25)), ("a2", (1, 1.7e-10, 11)), ("a3", (1, 3.9e-7, 28)), ("a-3", (-1, 5e-6, 26)),
          ("a4", (1, 1.5e-6, 0)), ("a5", (1, 7.2e-7, 0.3)), ("a6", (1, 1.6e-9, 19)), ("a7", (1, 1.3e-7, 25)),
          ("a-7", (-1, 2.6e-7, 15))]
    write_rate_file(os.path.join(folder, "zndep.dat"), zd,
                    [("ratio", 0.5), ("beta1", 1.36e-7), ("beta2", 9.067e-11), ("beta3", 8e-9), ("Cdl", 3e-5)])
    # "zn_diss.dat": s, then (a, b) for conditions C1..C4. The window's
    # admittance takes b without s, so the direction of a step is carried by
    # the sign of b and every s is 1: the cathodic steps -1 (b < 0) and O2
    # (b = 0, oxygen reduction at its diffusion limit). b near 60 1/V
    # (Tafel slopes near 40 mV) take the current through 0.35, 0.55 and
    # 1.6 mA/cm2 (the window's hint) between -1.5 and -1.461 V; the
    # conditions scale the anodic prefactors (a more active surface with
    # longer exposure).
    scales = [1.0, 1.2, 1.4, 1.1]
    zs = [("k1", 3e-9, 60, True), ("k-1", 6e-10, -20, False), ("k2", 1.5e-9, 55, True), ("k3", 6e-10, 60, True),
          ("k4", 1.2e-9, 45, False), ("k5", 3e-10, 30, False), ("k6", 9e-10, 55, True), ("kO2", 1.5e-12, 0, False)]
    rows = []
    for (n, a, b, scaled) in zs:
        nums = [1]
        for c in scales:
            nums += [a * (c if scaled else 1.0), b]
        rows.append((n, nums))
    write_rate_file(os.path.join(folder, "zn_diss.dat"), rows, [("beta", 2e-9), ("Cdl", 4e-5)])


def make_optim_d(folder):
    # The mechanism of example D is that of the zinc electrowinning window:
    # the data are made from the first "None (OptimD)" set of "znwin.dat"
    # with its Gamma and Cdl, at the four potentials of the "Measured at"
    # buttons. The linearisation leaves out the potential dependence of
    # steps 4, 7 and -7, so they are chemical (b = 0) as in "znwin.dat": with
    # b4 = 5, b7 = 12 and b-7 = 8 (the earlier file) the spectrum missed the
    # slope of the window's own polarization curve by 11 to 15 %.
    names, truth = [], []
    base = [(1e-7, 15), (5e-8, 20), (1e-8, 10), (2e-8, 0), (2e-7, 20), (1e-7, 10), (1e-8, 0), (2e-8, 0),
            (1e-8, 10), (1e-9, 10), (1e-8, 15), (1e-7, 20)]
    labels = ["1", "2", "3", "4", "5", "6", "7", "-7", "8", "9", "10", "11"]
    for (k0, b), lab in zip(base, labels):
        names += ["k0" + lab, "b" + lab]
        truth += [k0, b]
    names += ["Gamma", "Cdl"]
    truth += [2e-9, 3e-5]
    # Free: k02, k04, k05, k06 and k07; everything else is fixed at its true
    # value. With all 25 free the misfit's Jacobian has singular values of
    # 1e-7, 2e-5 and 3e-4 (three combinations the four potentials leave
    # undetermined); these five are determined (the simplex recovers them from
    # starts up to a factor of 2 off).
    free = {3, 7, 9, 11, 13}
    types = [(1 if i % 2 else 2) if i in free else 0 for i in range(1, 27)]
    factors = [([1.3, 0.7][len([j for j in free if j < i]) % 2] if i in free else 1.0) for i in range(1, 27)]
    start = moved(truth, factors)
    pots = [-1.50, -1.472, -1.44, -1.41]
    rows = []
    for E in pots:
        th, I, g, J, u, w = optim_d(truth, E)
        rows.append(circuit_row(truth[25], g, J, u, w, False))
    with open(os.path.join(folder, "optimD1.dat"), "w") as f:
        f.write("%d %d\n" % (len(truth), 12))
        for n, t, v in zip(names, types, start):
            f.write("%s %d %s\n" % (n, t, num(v)))
        f.write("%d\n%s\n%d\n" % (len(pots), " ".join(num(e) for e in pots), 10))
        for row in rows:
            f.write(" ".join(num(v) for v in row) + "\n")
    return truth


def report(folder):
    t = make_optim_d(folder)
    for E in [-1.5, -1.472, -1.44, -1.41]:
        th, I, g, J, u, w = optim_d(t, E)
        h = 1e-6
        dIdE = (optim_d(t, E + h)[1] - optim_d(t, E - h)[1]) / (2 * h)
        print("D E=%.3f theta=%s I=%.3e 1/Rt=%.4g Y0=%.6g -dI/dE=%.6g poles=%s" % (
            E, ["%.3f" % x for x in th], I, g, g + admittance0(J, u, w), -dIdE, branches(J, u, w, False)[1]))
    make_rate_files(folder)
    t = make_chromium(folder)
    for E in [0.0, 0.1, 0.2, 0.3]:
        el, G, th, phi = chromium(t, E)
        print("cr E=%.2f theta=%.3f phi=%.3f G=%.3g elements=%s" % (E, th, phi, G, " ".join("%.3g" % x for x in el)))
    t = make_nickel(folder)
    for E in [-0.95, -0.98, -1.03, -1.10]:
        th, I, Rt, L, R = nickel(t, E)
        h = 1e-6
        dIdE = (nickel(t, E + h)[1] - nickel(t, E - h)[1]) / (2 * h)
        print("ni E=%6.3f theta=%.3f I=%.3e Rt=%.3g L=%.3g R=%.3g Y0=%.6g -dI/dE=%.6g" % (E, th, I, Rt, L, R, 1/Rt + 1/R, -dIdE))
    t = make_optim_a(folder)
    for E in [1.25, 1.35, 1.5]:
        th, I, g, J, u, w = optim_a(t, E)
        h = 1e-6
        dIdE = (optim_a(t, E + h)[1] - optim_a(t, E - h)[1]) / (2 * h)
        print("A E=%.2f theta=%s I=%.3e 1/Rt=%.3g Y0=%.6g dI/dE=%.6g branches=%s" % (
            E, th, I, g, g + admittance0(J, u, w), dIdE, branches(J, u, w, False)))
    ts = make_optim_bc(folder)
    for case, t in ts.items():
        for E in [-0.25, -0.35, -0.45]:
            th, I, g, J, u, w = optim_b(t, E)
            h = 1e-6
            dIdE = (optim_b(t, E + h)[1] - optim_b(t, E - h)[1]) / (2 * h)
            print("%s E=%.2f theta=%s I=%.3e 1/Rt=%.3g Y0=%.6g dI/dE=%.6g branches=%s" %
                  (case, E, ["%.3f" % x for x in th], I, g, g + admittance0(J, u, w), dIdE,
                   branches(J, u, w, False)))


if __name__ == "__main__":
    folder = sys.argv[1] if len(sys.argv) > 1 else "apps/files/kinetics"
    os.makedirs(folder, exist_ok=True)
    report(folder)

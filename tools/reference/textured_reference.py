#!/usr/bin/env python3
"""Reference texels for the textured-triangle rasterizer, from exact rational arithmetic.

Every real operation of the rasterizer (a quotient, a product, a sum) is evaluated exactly with
Fractions and then rounded to a binary significand of P bits, nearest with ties to even: P = 64 is
the 80-bit extended type the program uses, P = 53 a 64-bit double. Nothing here shares code with
the C++ rasterizer; the tests embed what this prints.

  textured_reference.py search [COUNT] [SEED]   find triangles where P=64 and P=53 differ
"""
import random
import sys
from fractions import Fraction


def round_to_bits(x: Fraction, p: int) -> Fraction:
    """x rounded to the nearest value with a p-bit significand, ties to even."""
    if x == 0:
        return x
    sign = -1 if x < 0 else 1
    a = abs(x)
    # exponent e with 2^e <= a < 2^(e+1)
    e = a.numerator.bit_length() - a.denominator.bit_length()
    if Fraction(2) ** e > a:
        e -= 1
    elif Fraction(2) ** (e + 1) <= a:
        e += 1
    ulp = Fraction(2) ** (e - p + 1)
    q, r = divmod(a, ulp)
    if r * 2 > ulp or (r * 2 == ulp and q % 2 == 1):
        q += 1
    return sign * q * ulp


def round_half_even(x: Fraction) -> int:
    f = x.numerator // x.denominator
    r = x - f
    if r > Fraction(1, 2) or (r == Fraction(1, 2) and f % 2 == 1):
        f += 1
    return f


def rasterize(screen, texels, p, width=1 << 20, height=1 << 20):
    """Pixels (x, y, u, v) in write order; u, v after the absolute value. The image is taken as
    large and 24-bit, so every texel inside it is sampled."""
    A = [list(pt) for pt in screen]
    T = [list(pt) for pt in texels]
    changed = True
    while changed:
        changed = False
        for i in (0, 1):
            if A[i][1] > A[i + 1][1]:
                A[i], A[i + 1] = A[i + 1], A[i]
                T[i], T[i + 1] = T[i + 1], T[i]
                changed = True

    R = lambda v: round_to_bits(v, p)

    def edge(a, b, y):
        t = R(Fraction(y - A[a][1]) / (A[b][1] - A[a][1]))
        x = round_half_even(R(R((A[b][0] - A[a][0]) * t) + A[a][0]))
        u = round_half_even(R(R((T[b][0] - T[a][0]) * t) + T[a][0]))
        v = round_half_even(R(R((T[b][1] - T[a][1]) * t) + T[a][1]))
        return x, u, v

    out = []
    for y in range(A[0][1], A[2][1] + 1):
        L = (A[0][0], T[0][0], T[0][1]) if A[2][1] == A[0][1] else edge(0, 2, y)
        if y < A[1][1]:
            S = edge(0, 1, y)
        elif A[2][1] == A[1][1]:
            S = (A[1][0], T[1][0], T[1][1])
        else:
            S = edge(1, 2, y)
        n = abs(S[0] - L[0])
        step = 1 if L[0] <= S[0] else -1
        U, V = Fraction(L[1]), Fraction(L[2])
        dU = dV = Fraction(0)
        if n > 0:
            dU = R(Fraction(S[1] - L[1], n))
            dV = R(Fraction(S[2] - L[2], n))
        x = L[0]
        for _ in range(n + 1):
            out.append((x, y, abs(round_half_even(U)), abs(round_half_even(V))))
            U = R(U + dU)
            V = R(V + dV)
            x += step
    return out


def sequence_hash(pixels):
    """FNV-1a over the 32-bit little-endian words x, y, u, v of every pixel in order."""
    h = 0xCBF29CE484222325
    for px in pixels:
        for w in px:
            for b in (w & 0xFFFFFFFF).to_bytes(4, "little"):
                h ^= b
                h = (h * 0x100000001B3) & 0xFFFFFFFFFFFFFFFF
    return h


def search(count, seed):
    rng = random.Random(seed)
    found = 0
    while found < count:
        screen = [(rng.randint(55, 345), rng.randint(55, 345)) for _ in range(3)]
        xs = [p[0] for p in screen]
        ys = [p[1] for p in screen]
        if max(xs) - min(xs) > 90 or max(ys) - min(ys) > 90:
            continue
        w, h = rng.randint(1, 255), rng.randint(1, 255)
        texels = rng.choice([[(0, h), (w, h), (w, 0)], [(w, 0), (0, 0), (0, h)]])
        ext = rasterize(screen, texels, 64)
        dbl = rasterize(screen, texels, 53)
        diffs = [(e, d) for e, d in zip(ext, dbl) if e != d]
        if not diffs or len(ext) != len(dbl):
            continue
        found += 1
        print(f"  // {len(ext)} pixels, {len(diffs)} of them sampled differently in doubles")
        print("  {{{%d, %d}, {%d, %d}, {%d, %d}}," % sum(screen, ()))
        print("   {{%d, %d}, {%d, %d}, {%d, %d}}," % sum(tuple(texels), ()))
        print(f"   {len(ext)}, 0x{sequence_hash(ext):016X}u,")
        print("   {" + ", ".join("{%d, %d, %d, %d, %d, %d}" % (e[0], e[1], e[2], e[3], d[2], d[3])
                              for e, d in diffs[:4]) + "}},")


if __name__ == "__main__":
    if len(sys.argv) >= 2 and sys.argv[1] == "search":
        search(int(sys.argv[2]) if len(sys.argv) > 2 else 4,
               int(sys.argv[3]) if len(sys.argv) > 3 else 1)
    else:
        print(__doc__)

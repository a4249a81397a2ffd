#!/usr/bin/env python3
"""Grades the two runs written by bench_criteria with numpy, by the same
formulas (peak difference, signed RMS in per cent, Fourier amplitude sums
with the signed zero-frequency test, threshold N*1e-20*N, coefficients
1 .. H-1 with H = (N+1)/2 rounded half to even, cut-off, "FFT and RMS").

  python3 bench/numpy_criteria.py [--params 2000] [--records 100000]
                                  [--dir /tmp/trendix-bench] [--complex]

The files are read whole into memory first (as the held mode holds them);
only the grading is timed. --complex uses the complex transform of the
whole series (np.fft.fft) instead of the real one (np.fft.rfft), which
gives the same coefficients; --scipy-workers N uses scipy.fft.rfft with N
workers.
"""
import argparse
import os
import time

import numpy as np

FFT_LIMIT, RMS_LIMIT, PEAK_LIMIT, CUT_OFF = 0.3, 2.0, 5.0, 1.0e-5


def load(path, params, records):
    # Binary layout: header, then records of time + params doubles.
    rec_bytes = (params + 1) * 8
    offset = os.path.getsize(path) - records * rec_bytes
    data = np.fromfile(path, dtype="<f8", offset=offset)
    return data.reshape(records, params + 1)[:, 1:]


def half(n):
    return int(np.round((n + 1) / 2))  # numpy rounds halves to even


def amplitude_sums(x, n, h, use_complex, workers=0):
    if workers:
        import scipy.fft
        spectrum = scipy.fft.rfft(x, axis=1, workers=workers)
    else:
        spectrum = np.fft.fft(x, axis=1) if use_complex else np.fft.rfft(x, axis=1)
    spectrum = spectrum[:, :h]
    re0 = spectrum[:, 0].real
    total = np.where(re0 >= 1e-10, re0 / n, 0.0)
    mag2 = spectrum.real[:, 1:] ** 2 + spectrum.imag[:, 1:] ** 2
    total += np.where(mag2 >= n * 1e-20 * n, 2.0 * np.sqrt(mag2) / n, 0.0).sum(axis=1)
    return total


def grade(A, B, n, use_complex, chunk=64, workers=0):
    params = A.shape[1]
    h = half(n)
    rms = np.empty(params)
    fft = np.empty(params)
    flag = np.empty(params, dtype=np.int32)
    for c0 in range(0, params, chunk):
        a_all = np.ascontiguousarray(A[:, c0:c0 + chunk].T)
        a = a_all[:, :n]
        b = np.ascontiguousarray(B[:n, c0:c0 + chunk].T)
        d = a - b
        with np.errstate(divide="ignore", invalid="ignore"):
            rel = np.where(a != 0, np.abs(d) / a, 0.0)
        f = np.where((np.abs(rel) > PEAK_LIMIT / 100).any(axis=1), 0, -1)
        mean = a.sum(axis=1) / n
        rms_abs = np.sqrt((d * d).sum(axis=1) / n)
        with np.errstate(divide="ignore", invalid="ignore"):
            r = np.where(mean != 0, rms_abs * 100 / mean, 0.0)
        a1 = amplitude_sums(a, n, h, use_complex, workers)
        a2 = amplitude_sums(d, n, h, use_complex, workers)
        with np.errstate(divide="ignore", invalid="ignore"):
            q = np.where(a1 != 0, a2 / a1, 0.0)
        peak = a_all.max(axis=1)
        fails = (np.abs(peak) > CUT_OFF) & (np.abs(r) > RMS_LIMIT) & (q > FFT_LIMIT)
        f = np.where(fails, 1, f)
        rms[c0:c0 + chunk], fft[c0:c0 + chunk], flag[c0:c0 + chunk] = r, q, f
    return rms, fft, flag


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--params", type=int, default=int(os.environ.get("TRENDIX_BENCH_PARAMS", 2000)))
    p.add_argument("--records", type=int, default=int(os.environ.get("TRENDIX_BENCH_RECORDS", 100000)))
    p.add_argument("--dir", default=os.environ.get("TRENDIX_BENCH_DIR", "/tmp/trendix-bench"))
    p.add_argument("--complex", action="store_true")
    p.add_argument("--scipy-workers", type=int, default=0,
                   help="transform with scipy.fft.rfft on this many workers instead of numpy")
    args = p.parse_args()
    stem = os.path.join(args.dir, "criteria-%dx%d" % (args.params, args.records))
    A = load(stem + "-1.res", args.params, args.records)
    B = load(stem + "-2.res", args.params, args.records)
    t0, c0 = time.perf_counter(), time.process_time()
    rms, fft, flag = grade(A, B, args.records, args.complex, workers=args.scipy_workers)
    seconds, cpu = time.perf_counter() - t0, time.process_time() - c0
    print("numpy %s: %d params x %d records graded in %.2f s wall, %.2f s CPU (%.2f ms CPU per parameter)"
          % (np.__version__, args.params, args.records, seconds, cpu, cpu * 1000 / args.params))
    print("failed=%d sum_rms=%.10g sum_fft=%.10g" % ((flag >= 0).sum(), rms.sum(), fft.sum()))


if __name__ == "__main__":
    main()

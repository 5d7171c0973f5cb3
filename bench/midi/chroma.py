#!/usr/bin/python3
"""How alike two recordings of one song are, as pitch: the mean cosine similarity of their
chromagrams (12 pitch classes, 100 ms frames, 65-2000 Hz) over the first 80 s, at the best lag
within a second, frames where either is silent left out.

    chroma.py REFERENCE.wav OTHER.wav    prints the score and the lag in seconds
"""
import subprocess
import sys

import numpy as np

RATE = 22050
FRAME = 0.1
WINDOW = 4096
SECONDS = 80.0
LOWEST, HIGHEST = 65.0, 2000.0
MOST_LAG = 1.0
LAG_STEP = 0.01
SILENT_DB = -45.0  # below the recording's loudest frame


def samples(path):
    """The recording as mono floats at RATE, through sox."""
    raw = subprocess.run(
        ["sox", path, "-t", "raw", "-e", "floating-point", "-b", "32", "-c", "1", "-r",
         str(RATE), "-"], check=True, capture_output=True).stdout
    return np.frombuffer(raw, dtype=np.float32).astype(np.float64)


def pitch_class_of_bins():
    freqs = np.fft.rfftfreq(WINDOW, 1.0 / RATE)
    keep = (freqs >= LOWEST) & (freqs <= HIGHEST)
    classes = np.zeros(len(freqs), dtype=int)
    classes[keep] = np.round(12 * np.log2(freqs[keep] / 440.0) + 69).astype(int) % 12
    return keep, classes


KEEP, CLASSES = pitch_class_of_bins()
HANN = np.hanning(WINDOW)


def chromagram(x, offset):
    """12 x frames of energy by pitch class, frames centred every FRAME s from `offset` s."""
    frames = int(SECONDS / FRAME)
    centres = (offset + FRAME / 2 + FRAME * np.arange(frames)) * RATE
    starts = centres.astype(int) - WINDOW // 2
    padded = np.concatenate([np.zeros(WINDOW), x, np.zeros(WINDOW + int(2 * MOST_LAG * RATE))])
    idx = starts[:, None] + WINDOW + np.arange(WINDOW)[None, :]
    idx = np.clip(idx, 0, len(padded) - 1)
    spectrum = np.abs(np.fft.rfft(padded[idx] * HANN, axis=1)) ** 2
    chroma = np.zeros((frames, 12))
    for c in range(12):
        chroma[:, c] = spectrum[:, KEEP & (CLASSES == c)].sum(axis=1)
    return chroma


def loud(chroma):
    energy = chroma.sum(axis=1)
    db = 10 * np.log10(energy + 1e-20)
    return db > db.max() + SILENT_DB


def score(ref, other):
    a = chromagram(ref, 0.0)
    loud_a = loud(a)
    best = (-1.0, 0.0)
    for step in range(-int(MOST_LAG / LAG_STEP), int(MOST_LAG / LAG_STEP) + 1):
        lag = step * LAG_STEP
        b = chromagram(other, lag) if lag >= 0 else chromagram(np.concatenate([np.zeros(int(-lag * RATE)), other]), 0.0)
        both = loud_a & loud(b)
        if not both.any():
            continue
        na = np.linalg.norm(a[both], axis=1)
        nb = np.linalg.norm(b[both], axis=1)
        cos = (a[both] * b[both]).sum(axis=1) / (na * nb)
        mean = float(cos.mean())
        if mean > best[0]:
            best = (mean, lag)
    return best


if __name__ == "__main__":
    similarity, lag = score(samples(sys.argv[1]), samples(sys.argv[2]))
    print("%.3f %.2f" % (similarity, lag))

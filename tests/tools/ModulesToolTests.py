#!/usr/bin/env python3
"""Runs vantor-modules: the listing, one module over a WAV file, and the refusals of bad requests."""

import math
import os
import struct
import subprocess
import sys
import tempfile
import wave

tool = sys.argv[1]
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def read_float_wav(path):
    """Channels, rate and interleaved samples of a 32-bit float WAV."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:4] == b"RIFF" and data[8:12] == b"WAVE"
    pos = 12
    channels = rate = None
    samples = None
    while pos + 8 <= len(data):
        chunk, size = data[pos:pos + 4], struct.unpack("<I", data[pos + 4:pos + 8])[0]
        body = data[pos + 8:pos + 8 + size]
        if chunk == b"fmt ":
            fmt, channels, rate = struct.unpack("<HHI", body[:8])
            bits = struct.unpack("<H", body[14:16])[0]
            assert bits == 32
        elif chunk == b"data":
            samples = struct.unpack("<%df" % (size // 4), body)
        pos += 8 + size + (size & 1)
    return channels, rate, samples


with tempfile.TemporaryDirectory() as work:
    listing = subprocess.run([tool, "list"], capture_output=True, text=True, check=True).stdout
    check("50  Delay Mono" in listing, "the listing names position 50")
    check("      0  DryWet     0..100, default 50" in listing, "the listing shows parameter rows")

    source = os.path.join(work, "in.wav")
    with wave.open(source, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(44100)
        frames = [0] * 1000
        frames[0] = 16384  # an impulse of 0.5
        w.writeframes(b"".join(struct.pack("<h", x) for x in frames))

    out = os.path.join(work, "out.wav")
    subprocess.run([tool, "run", "Delay Mono", source, out, "--set", "0=100", "--set", "2=0", "--tail", "1"],
                   check=True)
    channels, rate, samples = read_float_wav(out)
    check(channels == 2 and rate == 44100, "a stereo 44.1 kHz result")
    expected_frames = math.ceil((1000 + 44100) / 64) * 64
    check(len(samples) == 2 * expected_frames, "the result keeps the tail: %d samples" % len(samples))
    check(abs(samples[2 * 4409] - 0.5) < 1e-6 and abs(samples[2 * 4409 + 1] - 0.5) < 1e-6,
          "the mono impulse (on both sides) returns 4409 frames later on both sides")
    check(max(abs(x) for x in samples[:2 * 4409]) == 0.0, "nothing before the echo")

    for bad in (["run", "No Such Module", source, out],
                ["run", "Delay Mono", os.path.join(work, "missing.wav"), out],
                ["run", "Delay Mono", source, out, "--set", "12=1"],
                ["run", "Delay Mono", source, out, "--set", "x"],
                ["run", "Delay Mono", source, out, "--tempo", "0"],
                ["bogus"]):
        result = subprocess.run([tool] + bad, capture_output=True, text=True)
        check(result.returncode != 0 and result.stderr != "", "refused with a message: %s" % " ".join(bad))

for failure in failures:
    print("FAILED:", failure)
sys.exit(1 if failures else 0)

#!/usr/bin/env python3
"""Makes assets/notification.mp3: the end-of-programme chime, a short soft two-note bell.

Two bell tones (E6 then B5, a falling fourth) with a few quiet overtones, a soft attack and
an exponential fade, 1.2 s, mono, 44.1 kHz, encoded at 96 kbit/s with the LAME library that
Debian ships beside Qt Multimedia's FFmpeg (libmp3lame0). Run from anywhere:
    python3 scripts/make_notification_sound.py
"""
import ctypes
import ctypes.util
import math
import os

RATE = 44100
SECONDS = 1.2
PEAK = 0.35  # of full scale: soft


def bell(t, freq, start):
    if t < start:
        return 0.0
    u = t - start
    attack = min(1.0, u / 0.012)
    # Partials of a small bell, each fading faster than the one below it.
    partials = ((1.0, 1.0, 3.2), (2.0, 0.28, 5.0), (3.01, 0.12, 7.5), (4.2, 0.05, 10.0))
    return attack * sum(a * math.exp(-u * d) * math.sin(2 * math.pi * freq * m * u) for m, a, d in partials)


def samples():
    n = int(RATE * SECONDS)
    raw = [bell(i / RATE, 1318.5, 0.0) + 0.8 * bell(i / RATE, 987.8, 0.18) for i in range(n)]
    top = max(abs(x) for x in raw)
    fade = int(RATE * 0.05)
    out = []
    for i, x in enumerate(raw):
        tail = min(1.0, (n - i) / fade)
        out.append(int(round(x / top * PEAK * tail * 32767)))
    return out


def encode(pcm):
    name = ctypes.util.find_library("mp3lame") or "libmp3lame.so.0"
    lame = ctypes.CDLL(name)
    lame.lame_init.restype = ctypes.c_void_p
    gf = ctypes.c_void_p(lame.lame_init())
    lame.lame_set_num_channels(gf, 1)
    lame.lame_set_in_samplerate(gf, RATE)
    lame.lame_set_out_samplerate(gf, RATE)
    lame.lame_set_brate(gf, 96)
    lame.lame_set_mode(gf, 3)  # mono
    lame.lame_set_quality(gf, 2)
    lame.lame_set_bWriteVbrTag(gf, 0)
    if lame.lame_init_params(gf) < 0:
        raise SystemExit("lame_init_params failed")
    count = len(pcm)
    buf = (ctypes.c_short * count)(*pcm)
    out = ctypes.create_string_buffer(int(1.25 * count) + 7200)
    size = lame.lame_encode_buffer(gf, buf, buf, count, out, len(out))
    if size < 0:
        raise SystemExit("lame_encode_buffer failed")
    data = out.raw[:size]
    size = lame.lame_encode_flush(gf, out, len(out))
    data += out.raw[:max(size, 0)]
    lame.lame_close(gf)
    return data


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    target = os.path.join(root, "assets", "notification.mp3")
    data = encode(samples())
    with open(target, "wb") as f:
        f.write(data)
    print(f"{target}: {len(data)} bytes")


if __name__ == "__main__":
    main()

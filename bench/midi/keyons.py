#!/usr/bin/python3
"""The show's key-ons in the first 80 s against the MIDI file's notes in that time.

    keyons.py FILE.mid SHOW.vgm    prints: key-ons, notes, the most notes sounding at once
"""
import struct
import sys

SECONDS = 80.0


def midi_notes(path):
    """(start, end) in seconds of every note of the file."""
    data = open(path, "rb").read()
    tracks = struct.unpack(">H", data[10:12])[0]
    division = struct.unpack(">H", data[12:14])[0]
    at = 8 + struct.unpack(">I", data[4:8])[0]
    events = []  # (tick, order, kind, channel, key, value)
    for _ in range(tracks):
        length = struct.unpack(">I", data[at + 4:at + 8])[0]
        body, at = data[at + 8:at + 8 + length], at + 8 + length
        i, tick, status = 0, 0, 0

        def quantity():
            nonlocal i
            value = 0
            while True:
                b = body[i]
                i += 1
                value = value << 7 | (b & 0x7F)
                if not b & 0x80:
                    return value

        while i < len(body):
            tick += quantity()
            b = body[i]
            if b == 0xFF:
                kind, i = body[i + 1], i + 2
                n = quantity()
                if kind == 0x51:
                    events.append((tick, 1, "tempo", 0, 0, int.from_bytes(body[i:i + 3], "big")))
                i += n
                if kind == 0x2F:
                    break
                continue
            if b in (0xF0, 0xF7):
                i += 1
                i += quantity()
                continue
            if b & 0x80:
                status, i = b, i + 1
            count = 1 if status >> 4 in (0xC, 0xD) else 2
            d = body[i:i + count]
            i += count
            if status >> 4 == 0x9 and d[1]:
                events.append((tick, 2, "on", status & 15, d[0], d[1]))
            elif status >> 4 in (0x8, 0x9):
                events.append((tick, 0, "off", status & 15, d[0], 0))
    events.sort(key=lambda e: (e[0], e[1]))
    seconds, last, tempo = 0.0, 0, 500000
    open_notes, notes = {}, []
    for tick, _, kind, channel, key, value in events:
        seconds += (tick - last) * tempo / 1e6 / division
        last = tick
        if kind == "tempo":
            tempo = value
        elif kind == "on":
            open_notes.setdefault((channel, key), []).append(seconds)
        elif open_notes.get((channel, key)):
            notes.append((open_notes[(channel, key)].pop(0), seconds))
    for starts in open_notes.values():
        notes += [(s, seconds) for s in starts]
    return notes


def key_ons(path):
    data = open(path, "rb").read()
    i = struct.unpack("<I", data[0x34:0x38])[0] + 0x34
    t, count = 0, 0
    while i < len(data) and t / 44100 < SECONDS:
        c = data[i]
        if c == 0x5A:
            if 0xB0 <= data[i + 1] <= 0xB8 and data[i + 2] & 0x20:
                count += 1
            i += 3
        elif c == 0x61:
            t += struct.unpack("<H", data[i + 1:i + 3])[0]
            i += 3
        elif c == 0x62:
            t, i = t + 735, i + 1
        elif c == 0x63:
            t, i = t + 882, i + 1
        elif 0x70 <= c <= 0x7F:
            t, i = t + c - 0x6F, i + 1
        else:
            break
    return count


if __name__ == "__main__":
    notes = [n for n in midi_notes(sys.argv[1]) if n[0] < SECONDS]
    changes = sorted([(s, 1) for s, e in notes] + [(max(e, s + 1e-6), -1) for s, e in notes])
    most = now = 0
    for _, step in changes:
        now += step
        most = max(most, now)
    print(key_ons(sys.argv[2]), len(notes), most)

#!/usr/bin/env python3
"""Writes the small starting inputs of the storage fuzz targets into fuzz/corpus/."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, "..", "corpus")
SEP = b"\xff\xfe\xfd"
PASSWORD_MASK = 0x9E


def scramble(data, mask):
    return bytes(b if b == mask else b ^ mask for b in data)


def protect(text, key):
    return bytes(b if b == key else b ^ key for b in text)


def entry(date, password, texts, offset):
    rec = bytearray(420)
    struct.pack_into("<I", rec, 0, len(password))
    rec[4:4 + len(password)] = scramble(password, PASSWORD_MASK)
    rec[34] = 1
    struct.pack_into("<q", rec, 224, date)
    rec[232:232 + 5] = b"Hello"
    key = sum(password) % 256
    body = b""
    for i, t in enumerate(texts):
        struct.pack_into("<II", rec, 360 + 8 * i, offset + len(body), len(t))
        body += protect(t, key)
    return bytes(rec), body


def write(target, name, data):
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def main():
    r1, t1 = entry(200, b"pw", [b"{\\rtf1 first}", b"", b"x", b"", b"", b""], 0)
    r2, t2 = entry(100, b"pw", [b"second", b"", b"", b"", b"", b"y"], len(t1))
    voice = scramble(b"RIFF\x24\x00\x00\x00WAVEfmt ", PASSWORD_MASK)
    write("entries", "two-entries", r1 + r2 + SEP + t1 + t2 + SEP + voice)
    write("entries", "empty", b"")

    rem = bytearray(68)
    rem[16] = 2
    rem[17] = 3
    rem[18:22] = b"Walk"
    plan = bytearray(60)
    plan[9] = 250
    addr = bytearray(850)
    addr[0:3] = b"Ann"
    recipe = bytearray(3760)
    struct.pack_into("<i", recipe, 132, 31)
    ingredient = bytearray(48)
    ingredient[0:5] = b"apple"
    write("tables", "one-of-each", SEP.join([bytes(rem), bytes(plan), bytes(addr), bytes(recipe),
                                             bytes(ingredient), bytes(52), bytes(108)]))

    write("config", "short", SEP.join([b"\x01" * 1000, b"\x00" * 432, b"*" * 2610]))
    fmt = struct.pack("<HHIIHHHH", 49, 1, 8000, 1625, 65, 0, 2, 320)
    body = (b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"LIST" + struct.pack("<I", 3) + b"abc\x00"
            + b"data" + struct.pack("<I", 65) + bytes(65))
    write("wavheader", "gsm-after-list", b"RIFF" + struct.pack("<I", len(body)) + body)
    write("cp1252", "mixed", "caf\u00e9 \u20ac \u4f60".encode("utf-8") + b"\xc3")


if __name__ == "__main__":
    main()

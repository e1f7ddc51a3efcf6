#!/usr/bin/env python3
"""Writes the starting inputs of the importers' fuzz targets into fuzz/corpus/: well-formed
files of each kind, and the crafted inputs that once broke the readers (a version 2 diary with
its last record cut or imported twice, random bytes given to the converter, vCards with
thousands of soft line breaks or no END:VCARD, pipes of pictures, pads ending in a Windows-1252
letter). Each file is named by the SHA-1 of its bytes, as libFuzzer names what it keeps."""
import hashlib
import os
import random
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, "corpus")
SEP = b"\xff\xfe\xfd"
PASSWORD_MASK = 0x9E


def write(target, data):
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, hashlib.sha1(data).hexdigest()), "wb") as f:
        f.write(data)


def scramble(data, mask):
    return bytes(b if b == mask else b ^ mask for b in data)


def protect(text, key):
    return text if key == 0 else bytes(b if b == key else b ^ key for b in text)


# ---- vCard ---------------------------------------------------------------------------------

def vcards():
    crlf = lambda lines: "".join(l + "\r\n" for l in lines).encode("utf-8")
    write("vcard", crlf([
        "BEGIN:VCARD", "VERSION:4.0", "FN:Simon Perreault", "N:Perreault;Simon;;;ing. jr,M.Sc.",
        "ORG;TYPE=work:Viagenie", "ADR;TYPE=work:;Suite D2-630;2875 Laurier;",
        " Quebec;QC;G1V 2M2;Canada",
        "TEL;VALUE=uri;TYPE=\"work,voice\";PREF=1:tel:+1-418-656-9254;ext=102",
        "TEL;TYPE=fax:+1-418-656-9255", "EMAIL;TYPE=home;PREF=1:simon@nomis80.example",
        "URL;TYPE=home:http://nomis80.org", "NOTE:Speaks French\\, English\\nSecond line",
        "END:VCARD"]))
    write("vcard", crlf([
        "BEGIN:VCARD", "VERSION:3.0", "N:Doe;John;Q.;Mr.;", "ORG:Example.com Inc.;Sales",
        "TEL;TYPE=WORK,VOICE:+1-555-555-1000", "TEL;TYPE=HOME,VOICE:+1-555-555-2000",
        "TEL;TYPE=CELL:+1-555-555-3000", "TEL:+1-555-555-5000",
        "EMAIL;TYPE=INTERNET,PREF:jdoe@example.net", "item1.URL:http\\://www.example.com/john",
        "LABEL;TYPE=HOME:42 Plantation St.\\nBaytown\\, LA 30314", "END:VCARD"]))
    # Version 2.1 with quoted-printable: raw UTF-8 beside the escapes, Latin-1, Windows-1252.
    write("vcard", b"BEGIN:VCARD\r\nVERSION:2.1\r\n"
          b"N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:M=C3=BCller \xd0\x96;J=C3=BCrgen;;;\r\n"
          b"FN;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:M=FCller\r\n"
          b"ORG;CHARSET=windows-1252;QUOTED-PRINTABLE:=80=20=9C\r\n"
          b"TEL;CELL;VOICE:0171 1234567\r\n"
          b"NOTE;ENCODING=QUOTED-PRINTABLE:Erste Zeile=0D=0Azweite =\r\nZeile =ZZ=4\r\n"
          b"END:VCARD\r\n")
    # Thousands of soft line breaks in one value (once quadratic to join).
    write("vcard", b"BEGIN:VCARD\r\nFN:Long\r\nNOTE;ENCODING=QUOTED-PRINTABLE:"
          + b"ab=C3=A9=\r\n" * 3000 + b"end\r\nEND:VCARD\r\n")
    # A header folded over many lines before its colon.
    write("vcard", b"BEGIN:VCARD\r\nNOTE" + b"\r\n ;X-A=1" * 2000 + b"\r\n :text\r\nEND:VCARD\r\n")
    # Cards without END:VCARD, one cut by another, one by the end of the file.
    write("vcard", b"BEGIN:VCARD\r\nFN:cut short\r\nTEL;TYPE=cell:0171\r\n"
          b"BEGIN:VCARD\r\nFN:never ended\r\nBEGIN:VCARD\r\n")
    # Phones of kinds without a field, web sites and e-mail as other programs write them.
    write("vcard", crlf([
        "BEGIN:VCARD", "FN:Olga", "TEL;TYPE=OTHER:111", "TEL;TYPE=pager:222", "TEL;TYPE=voice:333",
        "TEL:444", "TEL;TYPE=work:555", "URL:example.org/a,b;c\\\\d", "URL:http\\://x/a\\nb",
        "EMAIL:mailto:jo@example.com", "EMAIL:jo@example.com\\n", "END:VCARD"]))
    # Characters the address book cannot store.
    write("vcard", crlf(["BEGIN:VCARD", "FN:Ελένη", "NOTE:café € 中 😀", "END:VCARD"]))
    # UTF-16 with its byte order mark, as some Windows programs export.
    write("vcard", b"\xff\xfe" + "BEGIN:VCARD\r\nFN:Zoë\r\nEND:VCARD\r\n".encode("utf-16-le"))
    write("vcard", b"\xef\xbb\xbfgarbage\r\nbegin:vcard\r\nfn:lower\r\nnot a property\r\nend:vcard\r\n")


# ---- Version 2 diaries ---------------------------------------------------------------------

class V2Diary:
    def __init__(self, password=b"oldpass"):
        self.password = password
        self.index = b""
        self.texts = b""
        self.reminders = b""
        self.planners = b""

    def entry(self, when, mood, text):
        r = bytearray(72)
        struct.pack_into("<I", r, 0, len(self.password))
        r[4:4 + len(self.password)] = scramble(self.password, PASSWORD_MASK)
        struct.pack_into("<iii", r, 34, when, mood, -1)
        r[50] = 1
        struct.pack_into("<fi", r, 52, 36.6, 70)
        struct.pack_into("<II", r, 64, len(self.texts), len(text))
        self.texts += protect(text, sum(self.password) % 256)
        self.index += bytes(r)

    def reminder(self, when, text):
        self.reminders += struct.pack("<i", when) + text.ljust(40, b"\0")

    def planned(self, when, text, done):
        self.planners += struct.pack("<ii", when, 0) + text.ljust(50, b"\0") + struct.pack("<I", done)

    def input(self, flag=0, index=None, texts=None, reminders=None, planners=None):
        pick = lambda given, own: own if given is None else given
        return bytes([flag]) + SEP.join([pick(index, self.index), pick(texts, self.texts),
                                         pick(reminders, self.reminders),
                                         pick(planners, self.planners)])


def v2_diaries():
    old = V2Diary()
    old.entry(1500000000, 2, b"written second")
    old.entry(1400000000, -1, b"written first")
    old.entry(1800000000, 0, b"written last")
    old.reminder(1400000000, b"Birthday")
    old.reminder(1400086400, b"Anniversary")
    old.planned(1400000000, b"Dentist", 1)
    write("v2import", old.input(0))
    write("v2import", old.input(1))  # into a diary without entries
    write("v2import", old.input(0, index=old.index[:-5]))  # the last record cut
    write("v2import", old.input(0, reminders=old.reminders[:-1]))
    write("v2import", old.input(0, planners=old.planners[:1]))
    write("v2import", old.input(0, texts=old.texts[:-3]))  # a text beyond the text file
    wrong = V2Diary(b"OLDPASS")
    wrong.entry(1500000000, 1, b"another password")
    write("v2import", wrong.input(0))
    twice = V2Diary()
    twice.entry(1400000000, 1, b"same")
    twice.entry(1400000000, 1, b"same")  # the old diary repeats itself
    twice.reminder(1400000000, b"Birthday")  # already in the open diary
    twice.planned(1400000000, b"Dentist", 0)
    write("v2import", twice.input(0))
    only = V2Diary()
    only.reminder(1, b"x" * 40)
    write("v2import", only.input(1))  # a new table in the diary's folder



# ---- Diaries of versions 3.00 and 3.01 -----------------------------------------------------

def old_record(when, text_offset, text_length):
    r = bytearray(380)
    password = b"s3cret"
    struct.pack_into("<I", r, 0, len(password))
    r[4:4 + len(password)] = scramble(password, PASSWORD_MASK)
    struct.pack_into("<q", r, 224, when)
    r[232:237] = b"day 1"
    r[310:318] = bytes(range(8))
    struct.pack_into("<II", r, 360, text_offset, text_length)
    r[368] = 1
    struct.pack_into("<II", r, 372, 0, 100)
    return bytes(r)


def upgrader_inputs():
    texts = protect(b"First day: rain.Second day.Third.", 0x40)
    index = (old_record(1700000000, 0, 16) + old_record(1700086400, 16, 11)
             + old_record(1700172800, 27, 6))
    config = bytes(2860)
    join = lambda flag, i, c, t: bytes([flag]) + SEP.join([i, c, t])
    write("upgrader", join(1, index, config, texts))
    write("upgrader", join(1, index + b"z", config, texts))  # a stray byte after the records
    write("upgrader", join(0, index, b"", texts))
    write("upgrader", join(1, b"", config, b""))  # no entries: converted once
    write("upgrader", join(1, index, config + b"abc", texts))
    rng = random.Random(2024)
    write("upgrader", join(0, bytes(rng.randrange(256) for _ in range(5000)), b"", b""))
    marked = bytearray(index)
    marked[380 + 34] = 1
    write("upgrader", join(1, bytes(marked), config, texts))
    current = b"".join(bytes(r[:34]) + b"\x01" + bytes(r[35:]) + bytes(40) for r in
                       [index[i:i + 380] for i in range(0, len(index), 380)])
    write("upgrader", join(1, current, bytes(3112), texts))


# ---- Skins ---------------------------------------------------------------------------------

def bmp(width, height, colour=(0, 128, 128)):
    row = bytes(colour) * width
    row += b"\0" * ((4 - len(row) % 4) % 4)
    pixels = row * height
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return header + info + pixels


def skins():
    index = bytearray(164)
    index[60:71] = b"Test Author"
    for offset in range(92, 164, 4):
        struct.pack_into("<I", index, offset, 0x00FF00)
    index = bytes(index)
    join = lambda *parts: SEP.join(parts)
    write("skin", join(index, bmp(40, 30), bmp(60, 30)))
    write("skin", join(index + b"longer", bmp(8, 8), bmp(60, 200)))
    write("skin", join(index, bmp(40, 30), bmp(60, 19)))  # buttons too low
    write("skin", join(index, bmp(40, 30), bmp(60, 201)))  # and too high
    write("skin", join(index[:163], bmp(40, 30), bmp(60, 30)))  # short index
    write("skin", join(index, b"\x89PNG\r\n\x1a\n" + bytes(40), bmp(60, 30)))
    huge = bytearray(bmp(1, 1))
    struct.pack_into("<ii", huge, 18, 30000, 30000)  # a header claiming 900 million pixels
    write("skin", join(index, bytes(huge), bmp(60, 30)))


# ---- Tips ----------------------------------------------------------------------------------

def tips():
    with open(os.path.join(HERE, "..", "resources", "TIPS.TXT"), "rb") as f:
        shipped = f.read()[:8192]
    write("tips", b"\0\0" + shipped)
    write("tips", b"\x02\x03" + shipped)
    write("tips", b"\0\0; comment\n\nFirst tip\n\tindented\n comment\r\nSecond tip\r\n;last\n")
    write("tips", b"\0\0; one\n\n  two\n\tthree")
    write("tips", b"\0\0" + b"a" * 999 + b"b" * 999 + b"c" * 502 + b"\nNext\n")
    write("tips", b"\0\0" + b"\xc3\xa9" * 1000 + b"\n")
    write("tips", b"\0\0x" + b"\xa0" * 2500 + b"\n")  # Windows-1252 read in pieces too
    write("tips", b"\0\0Caf\xe9\n")  # a last letter UTF-8 would begin a sequence with
    write("tips", b"\x01\x02;\xd1\x91;\xd1")  # a position inside a character


# ---- Scratch pads --------------------------------------------------------------------------

def pads():
    for data in [b"one\ntwo", "café €".encode("utf-8"), b"caf\xe9 \x80", b"caf\xe9",
                 b"one\r\ntwo\r\n", b"a\0b", b"one\rtwo", b"x" * 10239, b"x" * 10240,
                 b"\n\xd8", b"\no\r\ntwo\r\n", "ü".encode("utf-8") * 6000, "ü".encode("utf-8") * 20481]:
        write("padfile", data)


if __name__ == "__main__":
    vcards()
    v2_diaries()
    upgrader_inputs()
    skins()
    tips()
    pads()

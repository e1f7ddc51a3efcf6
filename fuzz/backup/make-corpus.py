#!/usr/bin/env python3
"""Writes the starting inputs of the backup fuzz targets: whole backups as this program makes
them, and the crafted ones that once restored wrongly (an index named "S/S.qli", terminal
escapes in the stored name, a claimed count of entries, a pad file linked outside, a graph
settings file longer than its record, no list of files)."""
import hashlib, os, struct

here = os.path.dirname(os.path.abspath(__file__))
corpus = os.path.join(here, '..', 'corpus')

def digest(b):
    return hashlib.blake2b(b, digest_size=32).hexdigest()

def record(version=1):
    r = bytearray(420)
    r[34] = version
    return bytes(r)

def manifest(name, files, entries=0):
    lines = ['quilla-backup 1', 'name ' + name, 'created 1700000000', 'entries %d' % entries]
    for rel, data in files:
        lines.append('file %d %s %s' % (len(data), digest(data), rel))
    return ('\n'.join(lines) + '\n').encode('utf-8')

def pieces(*parts):
    # As SplitInput reads them: pieces apart by FF FE FD.
    return b'\xff\xfe\xfd'.join(parts)

def write(target, name, data):
    d = os.path.join(corpus, target)
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, name), 'wb') as f:
        f.write(data)

index = record()
text = b''
graph = bytes(1024)
listed = [('S.qli', index), ('S/S.qld', text), ('S/S.qlg', graph)]
for flags, label in ((0, 'whole'), (2, 'whole-own-name'), (1, 'pad-linked-outside'),
                     (5, 'pad-linked-outside-partial')):
    write('folder_backup', label, bytes([flags]) + pieces(manifest('S', listed, 1), index, text, graph))
write('folder_backup', 'no-list', bytes([0]) + pieces(b'', index, text, graph))
write('folder_backup', 'claimed-count', bytes([2]) + pieces(manifest('S', listed, 99), index, text, graph))
write('folder_backup', 'index-in-folder', bytes([2]) + pieces(manifest('S', [('S/S.qli', index)], 1), index, text, graph))

def part(kind, body):
    return bytes([ord(kind)]) + struct.pack('<H', len(body)) + body

def archive(name, files, entries=0):
    out = b''
    for rel, data in files:
        out += part('F', struct.pack('<Q', len(data)) + rel.encode('utf-8'))
        if data:
            out += part('D', data)
        out += part('E', digest(data).encode())
    return out + part('M', manifest(name, files, entries))

files = [('T.qli', index), ('T/T.qld', b'')]
write('sealed_archive', 'whole', archive('T', files, 1))
write('sealed_archive', 'index-in-folder', archive('S', [('S/S.qli', index)], 1))
write('sealed_archive', 'terminal-escape-name', archive('S\x1b]0;owned\x07', [('S\x1b]0;owned\x07.qli', index)], 1))
write('sealed_archive', 'claimed-count', archive('T', files, 99))
write('sealed_archive', 'raw-header', b'\xff' + b'QUILLA-SEALED\0\0\x01' + bytes(64))

write('ctl_settings', 'plain', b'[300 Settings]\nDueDays=7\nAutoBackupKeep = 3\n')
write('ctl_settings', 'odd', b'[300 Settings]\nDueDays=99999999999\nx=\n=5\n[Other]\nDueDays=2\n')

#!/usr/bin/python3
"""Clipboard owners that a paste must survive quickly, and a probe of a window's responsiveness.

  hostile_owner.py silent                 lists 24 spellings of image/bmp and 12 other image
                                          types, and never sends any of them
  hostile_owner.py silent-text            lists the text types, and never sends any of them
  hostile_owner.py silent-targets         owns the clipboard and never answers at all
  hostile_owner.py many-targets N FILE    lists N made-up types, then image/png (FILE) last
  hostile_owner.py incr BYTES BOUND [W H] offers image/png of BYTES in pieces (INCR), announced
                                          as at least BOUND bytes; a PNG signature (and a header
                                          of W x H), then filler
  hostile_owner.py ping WINDOW SECONDS    asks WINDOW's program for a _NET_WM_PING answer and
                                          prints how many milliseconds it took (or 'none')
  hostile_owner.py cursor                 prints the size, hot spot and a hash of the picture
                                          of the cursor the screen shows now

An owner prints 'ready' once it owns the clipboard and serves until it is killed; with
--primary last, it owns the primary selection (what the middle button pastes) instead."""
import sys
import time
from Xlib import X, Xatom, display, error
from Xlib.protocol import event

CHUNK = 60000  # within the core protocol's request size


def notify(d, e, prop):
    e.requestor.send_event(event.SelectionNotify(time=e.time, requestor=e.requestor, selection=e.selection,
                                                 target=e.target, property=prop), event_mask=0)
    d.flush()


def put_atoms(win, prop, atoms):
    win.change_property(prop, Xatom.ATOM, 32, atoms[:CHUNK // 4])
    for at in range(CHUNK // 4, len(atoms), CHUNK // 4):
        win.change_property(prop, Xatom.ATOM, 32, atoms[at:at + CHUNK // 4], mode=X.PropModeAppend)


def own(mode, args):
    d = display.Display()
    win = d.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
    atom = lambda name: d.intern_atom(name)
    clipboard, targets, incr, png = atom('CLIPBOARD'), atom('TARGETS'), atom('INCR'), atom('image/png')
    offered = []
    if mode == 'silent':
        spellings = ['image/bmp', 'IMAGE/BMP', 'Image/Bmp', 'image/BMP', 'IMAGE/bmp', 'Image/bmp', 'image/Bmp',
                     'iMAGE/BMP', 'image/x-bmp', 'IMAGE/X-BMP', 'image/x-ms-bmp', 'IMAGE/X-MS-BMP',
                     'image/X-BMP', 'image/X-MS-BMP', 'Image/X-Bmp', 'Image/X-Ms-Bmp', 'image/bMp', 'image/bmP',
                     'imAge/bmp', 'imaGe/bmp', 'IMAGE/BMp', 'IMAGE/bMP', 'ImAgE/BmP', 'iMaGe/bMp']
        others = ['image/png', 'image/jpeg', 'image/gif', 'image/x-portable-pixmap', 'image/x-portable-graymap',
                  'image/x-portable-bitmap', 'image/x-portable-anymap', 'image/x-icon', 'image/tiff',
                  'image/webp', 'image/x-xpixmap', 'image/svg+xml']
        offered = [atom(n) for n in spellings + others]
    elif mode == 'silent-text':
        offered = [atom(n) for n in ['UTF8_STRING', 'text/plain;charset=utf-8', 'text/plain', 'STRING', 'TEXT',
                                     'COMPOUND_TEXT', 'text/plain;charset=UTF-8', 'text/html']]
    elif mode == 'many-targets':
        # Made-up type numbers (most not even atoms), the real one last.
        offered = [100000 + i for i in range(int(args[0]))] + [png]
        data = open(args[1], 'rb').read()
    elif mode == 'incr':
        total, bound = int(args[0]), int(args[1])
        start = b'\x89PNG\r\n\x1a\n'
        if len(args) >= 4 and args[2] != '--primary':
            import struct, zlib
            ihdr = b'IHDR' + struct.pack('>IIBBBBB', int(args[2]), int(args[3]), 8, 2, 0, 0, 0)
            start += struct.pack('>I', 13) + ihdr + struct.pack('>I', zlib.crc32(ihdr))
        offered = [png]
        transfers = {}
    if args and args[-1] == '--primary':
        clipboard = Xatom.PRIMARY
    win.set_selection_owner(clipboard, X.CurrentTime)
    d.flush()
    print('ready', flush=True)
    while True:
        e = d.next_event()
        if e.type == X.SelectionRequest:
            if mode == 'silent-targets' or (mode in ('silent', 'silent-text') and e.target != targets):
                continue
            if e.target == targets:
                put_atoms(e.requestor, e.property, offered)
                notify(d, e, e.property)
            elif mode == 'many-targets' and e.target == png:
                e.requestor.change_property(e.property, png, 8, data)
                notify(d, e, e.property)
            elif mode == 'incr' and e.target == png:
                e.requestor.change_attributes(event_mask=X.PropertyChangeMask)
                e.requestor.change_property(e.property, incr, 32, [bound])
                transfers[(e.requestor.id, e.property)] = [e.requestor, 0]
                notify(d, e, e.property)
            else:
                notify(d, e, X.NONE)
        elif e.type == X.PropertyNotify and mode == 'incr' and e.state == X.PropertyDelete:
            t = transfers.get((e.window.id, e.atom))
            if t is None:
                continue
            requestor, sent = t
            if sent >= total:
                requestor.change_property(e.atom, png, 8, b'')
                del transfers[(e.window.id, e.atom)]
            else:
                piece = (start + bytes(CHUNK - len(start))) if sent == 0 else bytes(min(CHUNK, total - sent))
                requestor.change_property(e.atom, png, 8, piece)
                t[1] = sent + len(piece)
            d.flush()


def ping(window, seconds):
    d = display.Display()
    root = d.screen().root
    root.change_attributes(event_mask=X.StructureNotifyMask)  # where the answer is sent
    protocols, net_ping = d.intern_atom('WM_PROTOCOLS'), d.intern_atom('_NET_WM_PING')
    target = d.create_resource_object('window', window)
    stamp = int(time.time()) & 0x7FFFFFFF
    start = time.monotonic()
    target.send_event(event.ClientMessage(window=target, client_type=protocols,
                                          data=(32, [net_ping, stamp, window, 0, 0])), event_mask=0)
    d.flush()
    while time.monotonic() - start < seconds:
        while d.pending_events():
            e = d.next_event()
            if e.type == X.ClientMessage and e.data[1][0] == net_ping and e.data[1][1] == stamp:
                print(int((time.monotonic() - start) * 1000))
                return
        time.sleep(0.005)
    print('none')


def cursor():
    d = display.Display()
    d.xfixes_query_version()
    c = d.xfixes_get_cursor_image(None)
    print(c.width, c.height, c.xhot, c.yhot, hash(tuple(c.cursor_image)) & 0xFFFFFFFF)


if __name__ == '__main__':
    if sys.argv[1] == 'cursor':
        cursor()
    elif sys.argv[1] == 'ping':
        ping(int(sys.argv[2], 0), float(sys.argv[3]))
    else:
        try:
            own(sys.argv[1], sys.argv[2:])
        except error.ConnectionClosedError:
            pass  # the server went at the end of the test

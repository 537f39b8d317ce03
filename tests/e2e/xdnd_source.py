#!/usr/bin/python3
"""A drag of text from another program, dropped where the pointer is, over the X drag-and-drop
protocol (version 5) as a desktop program's drag source speaks it.

  xdnd_source.py WINDOW FILE [move] [silent | no-targets]

WINDOW is the top-level window under the pointer (its program must say it takes drops); the
drag enters it at the pointer, moves there, and drops FILE's text (UTF-8) offered as
text/plain;charset=utf-8, UTF8_STRING and text/plain, with the copy action (or move). The drop
carries the X server's time, as a real source's does. The text is sent when the target asks
for it, in pieces (INCR) when it is long; with 'silent', the source answers the list of types
but never sends the text, as a program that hangs during a drag; with 'no-targets', it sends
the text but refuses to give the list of types (TARGETS), which only the drag's own messages
announce then. Prints one line:

  status ACCEPT finished ACCEPTED ACTION MS answered PING asked STAMP

ACCEPT whether the target said it would take the drop while the drag moved, ACCEPTED whether
it took it in the end, ACTION what it did (copy, move or none), MS the milliseconds from the
drop until the target said it had finished; PING the milliseconds from the drop until the
target's program answered a _NET_WM_PING sent right after it (how long it did not answer),
'none' if not within 30 s; STAMP the time the target asked for the data at: 'drop' (the drop's
time, as the protocol asks), 'current' (CurrentTime), 'other', or 'never'. 'no-status' or
'no-finish' when the target never answered within 30 s."""
import sys
import time
from Xlib import X, Xatom, display
from Xlib.protocol import event

CHUNK = 60000  # within the core protocol's request size
WAIT = 30.0


def server_time(d, window):
    """The X server's time now, from the notification of a change to one of our properties."""
    stamp = d.intern_atom('XDND_SOURCE_STAMP')
    window.change_property(stamp, Xatom.STRING, 8, b'')
    d.flush()
    while True:
        e = d.next_event()
        if e.type == X.PropertyNotify and e.atom == stamp:
            return e.time


def main(target_id, path, move, silent, no_targets):
    d = display.Display()
    root = d.screen().root
    atom = lambda name: d.intern_atom(name)
    source = root.create_window(0, 0, 1, 1, 0, X.CopyFromParent, event_mask=X.PropertyChangeMask)
    target = d.create_resource_object('window', target_id)
    data = open(path, 'rb').read()
    types = [atom('text/plain;charset=utf-8'), atom('UTF8_STRING'), atom('text/plain')]
    selection, incr, targets = atom('XdndSelection'), atom('INCR'), atom('TARGETS')
    action = atom('XdndActionMove' if move else 'XdndActionCopy')
    now = server_time(d, source)
    source.set_selection_owner(selection, now)
    root.change_attributes(event_mask=X.StructureNotifyMask)  # where the answer to a ping is sent
    protocols, net_ping = atom('WM_PROTOCOLS'), atom('_NET_WM_PING')

    def send(kind, words):
        target.send_event(event.ClientMessage(window=target, client_type=atom(kind), data=(32, words)),
                          event_mask=0)
        d.flush()

    pointer = root.query_pointer()
    send('XdndEnter', [source.id, 5 << 24] + types)
    send('XdndPosition', [source.id, 0, (pointer.root_x << 16) | pointer.root_y, X.CurrentTime, action])

    transfers = {}  # (requestor, property) -> bytes sent
    stamps = set()  # the times the data was asked for at

    def serve(e):
        if e.target != targets:
            stamps.add('drop' if e.time == now else 'current' if e.time == X.CurrentTime else 'other')
            if silent:
                return
        if e.target == targets and no_targets:
            prop = X.NONE
        elif e.target == targets:
            e.requestor.change_property(e.property, Xatom.ATOM, 32, types + [targets])
            prop = e.property
        elif e.target in types and len(data) <= CHUNK:
            e.requestor.change_property(e.property, e.target, 8, data)
            prop = e.property
        elif e.target in types:
            e.requestor.change_attributes(event_mask=X.PropertyChangeMask)
            e.requestor.change_property(e.property, incr, 32, [len(data)])
            transfers[(e.requestor.id, e.property)] = [e.requestor, e.target, 0]
            prop = e.property
        else:
            prop = X.NONE
        e.requestor.send_event(event.SelectionNotify(time=e.time, requestor=e.requestor, selection=e.selection,
                                                     target=e.target, property=prop), event_mask=0)
        d.flush()

    def next_piece(e):
        t = transfers.get((e.window.id, e.atom))
        if t is None:
            return
        requestor, kind, sent = t
        piece = data[sent:sent + CHUNK]
        requestor.change_property(e.atom, kind, 8, piece)
        d.flush()
        if piece:
            t[2] = sent + len(piece)
        else:
            del transfers[(e.window.id, e.atom)]

    accept = None
    dropped = None
    finished = None
    answered = None
    deadline = time.monotonic() + WAIT
    while time.monotonic() < deadline:
        if not d.pending_events():
            time.sleep(0.002)
            continue
        e = d.next_event()
        if e.type == X.SelectionRequest:
            serve(e)
        elif e.type == X.PropertyNotify and e.state == X.PropertyDelete:
            next_piece(e)
        elif e.type == X.ClientMessage and e.client_type == atom('XdndStatus') and dropped is None:
            accept = e.data[1][1] & 1
            send('XdndDrop', [source.id, 0, now, 0, 0])
            target.send_event(event.ClientMessage(window=target, client_type=protocols,
                                                  data=(32, [net_ping, now, target_id, 0, 0])), event_mask=0)
            d.flush()
            dropped = time.monotonic()
        elif e.type == X.ClientMessage and e.client_type == atom('XdndFinished'):
            ms = int((time.monotonic() - dropped) * 1000) if dropped else -1
            accepted = e.data[1][1] & 1
            done = e.data[1][2]
            name = 'none' if done == X.NONE else d.get_atom_name(done).replace('XdndAction', '').lower()
            finished = ' '.join(str(f) for f in ('status', accept, 'finished', accepted, name, ms))
        elif e.type == X.ClientMessage and e.client_type == protocols and e.data[1][0] == net_ping and dropped:
            answered = int((time.monotonic() - dropped) * 1000)
        if finished is not None and answered is not None:
            break
    if finished is None:
        print('no-status' if accept is None else 'no-finish', flush=True)
        return
    stamp = 'never' if not stamps else stamps.pop() if len(stamps) == 1 else 'other'
    print(finished, 'answered', 'none' if answered is None else answered, 'asked', stamp, flush=True)


if __name__ == '__main__':
    main(int(sys.argv[1], 0), sys.argv[2], 'move' in sys.argv[3:], 'silent' in sys.argv[3:], 'no-targets' in sys.argv[3:])

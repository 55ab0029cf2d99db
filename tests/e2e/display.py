"""The virtual display the scenarios run on stays up as clients come and go. An X server that resets when
its last client leaves drops a connection being made at that moment (the program failed to start with
"could not connect to display" when the accessibility bus launcher had just closed its own), and wipes
what was set on the root window (the launcher's AT_SPI_BUS).

Runs under run_scenario.sh as a scenario."""

import ctypes
import multiprocessing
import os
import sys

xcb = ctypes.CDLL("libxcb.so.1")
xcb.xcb_connect.restype = ctypes.c_void_p
xcb.xcb_connect.argtypes = [ctypes.c_char_p, ctypes.c_void_p]
xcb.xcb_connection_has_error.argtypes = [ctypes.c_void_p]
xcb.xcb_disconnect.argtypes = [ctypes.c_void_p]


def connections_refused(name, count, results):
    """Connects and leaves `count` times, as programs starting and ending do; how many connections failed."""
    refused = 0
    for _ in range(count):
        connection = xcb.xcb_connect(name.encode(), None)
        if xcb.xcb_connection_has_error(connection):
            refused += 1
        xcb.xcb_disconnect(connection)
    results.put(refused)


def main():
    name = os.environ["DISPLAY"]
    # Clients coming and going at once, as the launcher, the registry and the program do.
    results = multiprocessing.Queue()
    workers = [multiprocessing.Process(target=connections_refused, args=(name, 300, results)) for _ in range(3)]
    for worker in workers:
        worker.start()
    for worker in workers:
        worker.join()
    refused = sum(results.get() for _ in workers)
    if refused:
        print("FAILED: %d of %d connections were refused while other clients left" % (refused, 3 * 300),
              file=sys.stderr)
        sys.exit(1)
    print("passed")


if __name__ == "__main__":
    main()

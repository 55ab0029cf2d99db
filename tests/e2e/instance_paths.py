"""A second launch on the same data folder reached in unusual ways: through a linked data folder, with a home
folder so long that the channel's path no longer fits a socket's address (and no runtime folder), from
another session (the first has a runtime folder, the second none), and against a first launch that has no
channel at all. Where the first has a channel the second hands over to it and exits
0 at once; where the first has none, the second says at once that Orvanta is open already (it used to wait a
minute in each). One window stays throughout, and the book on disk is as it was."""

import os
import shutil

from e2e_support import main
from launch_support import launch_env, private_folder, run_pair


def no_private_folder(session, name):
    """An environment with no folder for a channel: no runtime folder, and a file where our folder would go
    in the cache and the data folder."""
    cache = os.path.join(session.root, name)
    os.makedirs(cache)
    for parent in (cache, session.env["XDG_DATA_HOME"]):
        # The launches before made ours there (the stand-in lives in it).
        shutil.rmtree(os.path.join(parent, "orvanta-instance"), ignore_errors=True)
        open(os.path.join(parent, "orvanta-instance"), "w").close()
    return launch_env(session, XDG_RUNTIME_DIR=None, XDG_CACHE_HOME=cache)


def scenario(session):
    data_home = session.env["XDG_DATA_HOME"]

    linked = os.path.join(session.root, "linkdata")
    os.symlink(data_home, linked)
    run_pair("a linked data folder", session.data, launch_env(session),
             launch_env(session, XDG_DATA_HOME=linked), hands_over=True)

    # 70 characters: the channel's path is 127 bytes, beyond the 107 a socket's address holds.
    home = os.path.join(session.root, "casa-")
    home += "h" * (70 - len(home))
    os.makedirs(home)
    long_home = launch_env(session, HOME=home, XDG_RUNTIME_DIR=None, XDG_CACHE_HOME=None, XDG_DATA_HOME=None,
                           XDG_CONFIG_HOME=None, XDG_STATE_HOME=None)
    run_pair("a 70-character home and no runtime folder", os.path.join(home, ".local", "share", "Orvanta"),
             long_home, long_home, hands_over=True)

    # Started from the desktop, then again from a shell with no runtime folder (su, ssh): the first listens
    # in its runtime folder, where the second would not look but for the first's word in the lock.
    run_pair("a second launch from another session", session.data,
             launch_env(session, XDG_RUNTIME_DIR=private_folder(session, "runtime-desktop")),
             launch_env(session, XDG_RUNTIME_DIR=None),
             hands_over=True)

    # The first has no channel; the second has one, and used to ask on it for a minute before refusing.
    without = no_private_folder(session, "cache-senza")
    run_pair("a first launch with no channel", session.data, without, launch_env(session), hands_over=False)
    run_pair("neither launch with a channel", session.data, without, without, hands_over=False)


if __name__ == "__main__":
    main(scenario)

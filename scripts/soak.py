#!/usr/bin/env python3
"""Kill -9 soak of what the game keeps on disk.

Each round starts the game on the console, makes changes (console writes and changes the game
makes itself), and kills it with SIGKILL at a random moment. The next start must find a
readable store (never a damaged one moved aside) holding every change acknowledged more than a
second before the kill: the game promises to write at least once a second of real time.

    scripts/soak.py                  # 50 kills, as CI runs it
    scripts/soak.py --kills 10000    # a long run
    scripts/soak.py --target analytics --binary build/coachline --seed 7

A target names what is soaked: how a round makes its changes and how the next start checks
them. Add one by writing a class like SettingsTarget and listing it in TARGETS.
"""
import argparse
import concurrent.futures
import json
import os
import random
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PROMISE_S = 1.0  # changes older than this at the kill must be on disk...
SLACK_S = 0.25   # ...give or take the time to start writing on a busy machine


class Game:
    """The game on the console, reached through its stdin and stdout."""

    def __init__(self, binary, data_dir):
        env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
        self.proc = subprocess.Popen(
            [binary, "--headless", "--console", "--scene", "SoakTest", "--data-dir", data_dir],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
            env=env, text=True, bufsize=1)

    def ask(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()
        answer = self.proc.stdout.readline()
        if not answer:
            raise RuntimeError("the game ended while answering: " + line)
        return json.loads(answer)

    def kill(self):
        self.proc.send_signal(signal.SIGKILL)
        self.proc.wait()

    def quit(self):
        if self.proc.poll() is None:
            self.ask("quit")
        self.proc.wait()

    def close(self):
        if self.proc.poll() is None:
            self.quit()


class SettingsTarget:
    """The settings store: keys set from the console, and coins the game itself saves."""
    KEYS = 40

    def changes(self, round_no):
        # (console lines, fact, made by the game) in the order they are made; a fact is a key
        # and its value, values growing from round to round.
        for i in range(self.KEYS):
            value = round_no * 1000 + i
            if i % 5 == 4:
                yield ["call /Holder GameManager set_Coins %d" % value], ("Game_Coins", value), True
            else:
                yield ["settings set Soak%d int %d" % (i, value)], ("Soak%d" % i, value), False

    def read(self, game, data_dir):
        answer = game.ask("settings dump")
        return {e["key"]: e["value"] for e in answer["settings"]}

    def lost(self, stored, facts):
        # Each key's newest value acknowledged in time must be there (or a newer one).
        newest = {}
        for key, value in facts:
            newest[key] = max(value, newest.get(key, value))
        return ["%s: %s on disk, %d acknowledged" % (k, stored.get(k), v)
                for k, v in sorted(newest.items()) if stored.get(k, -1) < v]


class AnalyticsTarget:
    """The analytics queue: events the game sends as a failure panel shows, named by level."""
    EVENTS = 20

    def changes(self, round_no):
        for i in range(self.EVENTS):
            level = round_no * 1000 + i
            yield (["settings set LevelNoSummer int %d" % level,
                    "call /Events FailAnalytics SetEnabled false",
                    "call /Events FailAnalytics SetEnabled true"],
                   "Level Fail %d" % level, True)

    def read(self, game, data_dir):
        game.quit()  # the queue is read as the collector's uploader would, from its file
        db = sqlite3.connect("file:%s?mode=ro" % os.path.join(data_dir, "analytics.db"), uri=True)
        try:
            return {row[0] for row in db.execute("SELECT name FROM events")}
        finally:
            db.close()

    def lost(self, stored, facts):
        return ["event %r acknowledged, not queued" % name for name in facts if name not in stored]


TARGETS = {"settings": SettingsTarget, "analytics": AnalyticsTarget}


def damaged_copies(data_dir):
    return [n for n in os.listdir(data_dir) if ".corrupt-" in n]


def soak(args, name):
    target = TARGETS[name]()
    rng = random.Random(args.seed)
    data_dir = tempfile.mkdtemp(prefix="cl_soak_")
    unreadable = lost = 0
    try:
        for round_no in range(1, args.kills + 1):
            game = Game(args.binary, data_dir)
            kill_at = rng.uniform(args.min_s, args.max_s)
            start = time.monotonic()
            acked = []  # (time since start, key, value)
            changes = target.changes(round_no)
            for lines, fact, by_game in changes:
                if time.monotonic() - start >= kill_at:
                    break
                if all([game.ask(line).get("ok") for line in lines]):
                    acked.append((time.monotonic() - start, fact))
                # Now and then the console sits idle, as a person at the keyboard does, also
                # right after a change the game made itself, which no console write hands on.
                pause = rng.choice([0.0, 0.0, 0.005, 0.02])
                if by_game and rng.random() < 0.3:
                    pause = PROMISE_S + SLACK_S + 0.1
                time.sleep(min(pause, max(0.0, kill_at - (time.monotonic() - start))))
            time.sleep(max(0.0, kill_at - (time.monotonic() - start)))
            game.kill()
            killed = time.monotonic() - start
            due = [fact for t, fact in acked if t <= killed - PROMISE_S - SLACK_S]

            check = Game(args.binary, data_dir)
            stored = target.read(check, data_dir)
            check.close()
            if damaged_copies(data_dir):
                unreadable += 1
                print("%s round %d: unreadable after the kill: %s"
                      % (name, round_no, damaged_copies(data_dir)), flush=True)
                for copy in damaged_copies(data_dir):
                    os.remove(os.path.join(data_dir, copy))
            missing = target.lost(stored, due)
            if missing:
                lost += 1
                print("%s round %d (killed at %.2f s): lost %s"
                      % (name, round_no, killed, "; ".join(missing)), flush=True)
            if round_no % 50 == 0 or round_no == args.kills:
                print("%s, %d kills: %d unreadable, %d rounds lost acknowledged changes"
                      % (name, round_no, unreadable, lost), flush=True)
    finally:
        shutil.rmtree(data_dir, ignore_errors=True)
    return 0 if unreadable == 0 and lost == 0 else 1


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n")[1])
    p.add_argument("--kills", type=int, default=50)
    p.add_argument("--target", choices=sorted(TARGETS) + ["all"], default="all")
    p.add_argument("--binary", default=os.path.join(ROOT, "build", "coachline"))
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--min-s", type=float, default=0.5, help="earliest kill, seconds after start")
    p.add_argument("--max-s", type=float, default=2.5, help="latest kill")
    args = p.parse_args()
    if not os.access(args.binary, os.X_OK):
        sys.exit("no game at %s: build it first" % args.binary)
    names = sorted(TARGETS) if args.target == "all" else [args.target]
    # The targets keep their files apart, so they are soaked side by side.
    with concurrent.futures.ThreadPoolExecutor(len(names)) as pool:
        results = list(pool.map(lambda name: soak(args, name), names))
    sys.exit(max(results))


if __name__ == "__main__":
    main()

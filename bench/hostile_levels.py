#!/usr/bin/env python3
"""Plays the game's levels 1 to 4, each made hostile one way, with
hostile_load on one core, and prints per level whether the game took it,
when it was won (boxes are dropped from frame 100 on: a win before it is a
win without play), its first frame and the slowest frame after it.

    bench/hostile_levels.py [BUILD] [CASE...]

BUILD is the build folder (build); CASEs pick cases by name (all by
default); CORE in the environment names the core (0). Run it headless, as
the tests run (SDL_VIDEODRIVER=dummy and the rest). Each run gets a per-user
folder of its own; the log's first warnings or errors are printed beside it.
"""
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LEVELS = os.path.join(ROOT, 'data-src', 'levels')
SUFFIXES = ('.xml', '_world.xml', '_blocks.xml', '_path.txt')
TWO_TROLLEYS = '<trolleys>\n<trolley id="1" time="90000"/>\n<trolley id="2" time="90000"/>\n</trolleys>\n'


def set_attr(text, name, value, times=-1):
    """Every value of the attribute (the first `times` when given) set."""
    return re.sub(r' %s="[^"]*"' % name, ' %s="%s"' % (name, value), text, count=max(times, 0))


def blocks(name, value, times=-1):
    return lambda m: m.update({'_blocks.xml': set_attr(m['_blocks.xml'], name, value, times)})


def world(**numbers):
    def make(m):
        for name, value in numbers.items():
            m['_world.xml'] = set_attr(m['_world.xml'], name, value, 1)
    return make


def trolleys(carrying):
    def make(m):
        blocks('trolley', carrying)(m)
        m['_trolley.xml'] = TWO_TROLLEYS
    return make


CASES = {
    'shipped': lambda m: None,
    'boxes sized 1': blocks('scale', '1'),
    'boxes sized 1.5': blocks('scale', '1.5'),
    'boxes sized 2': blocks('scale', '2'),
    'boxes sized 5': blocks('scale', '5'),
    'boxes sized 20': blocks('scale', '20'),
    'one box sized 3.4e38': blocks('scale', '3.4e38', 1),
    'second trolley empty': trolleys('1'),
    'first trolley empty': trolleys('2'),
    'gravity -1000': world(gravity='-1000'),
    'gravity 1000': world(gravity='1000'),
    'gravity 1000, step 1, 255 passes': world(gravity='1000', timestep='1', iterations='255'),
    'gravity 44, step 0.15, 32 passes': world(gravity='44', timestep='0.15', iterations='32'),
    'gravity 1000, step 0.0316, 32 passes': world(gravity='1000', timestep='0.0316', iterations='32'),
    'gravity " nan"': world(gravity=' nan'),
}


def pack(build, n, make, folder):
    """Level n made hostile by make, as level 1's pack in folder."""
    members = {}
    for suffix in SUFFIXES:
        with open(os.path.join(LEVELS, 'level%03d%s' % (n, suffix)), encoding='latin-1') as f:
            members[suffix] = f.read()
    make(members)
    sources, game = os.path.join(folder, 'src'), os.path.join(folder, 'game')
    os.makedirs(sources)
    os.makedirs(os.path.join(game, 'data', 'levels'))
    for suffix, text in members.items():
        with open(os.path.join(sources, 'level001' + suffix), 'w', encoding='latin-1') as f:
            f.write(text)
    subprocess.run([os.path.join(build, 'tools', 'lumo-lvlpack'), 'build', sources, game,
                    os.path.join(folder, 'work')], check=True, capture_output=True)
    return os.path.join(game, 'data', 'levels', 'level001.lvl')


def play(build, lvl, home):
    env = dict(os.environ, LUMO_HOME=home)
    out = subprocess.run(['taskset', '-c', os.environ.get('CORE', '0'), os.path.join(build, 'bench', 'hostile_load'),
                          'level', lvl, '600'], env=env, capture_output=True, text=True).stdout
    taken = 'level started' in out
    won = re.search(r'won at frame (\d+)', out)
    frames = re.search(r'first frame ([\d.]+) ms \(([\d.]+) ms on the thread\); slowest after it ([\d.]+) ms '
                       r'\(([\d.]+) ms on the thread', out)
    try:
        with open(os.path.join(home, 'data', 'log.xml'), encoding='latin-1') as f:
            said = [s for s in re.findall(r'<(?:warning|error)>([^<]*)', f.read()) if 'splash' not in s]
    except OSError:
        said = []
    result = 'refused' if not taken else ('won at frame %s' % won.group(1) if won else 'not won')
    timing = ('first %s ms (%s on the thread), after it at most %s ms (%s)' % frames.groups()) if frames else ''
    return '%-20s %-62s %s' % (result, timing, said[0].replace('&apos;', "'")[:100] if said else '')


def main():
    args = sys.argv[1:]
    build = os.path.abspath(args.pop(0) if args and os.path.isdir(args[0]) else os.path.join(ROOT, 'build'))
    for name, make in CASES.items():
        if args and name not in args:
            continue
        for n in range(1, 5):
            with tempfile.TemporaryDirectory() as folder, tempfile.TemporaryDirectory() as home:
                print('%-38s level %d: %s' % (name, n, play(build, pack(build, n, make, folder), home)), flush=True)


if __name__ == '__main__':
    main()

#!/usr/bin/env python3
"""Plays the game's levels 1 to 4, each made hostile one way, with
hostile_load on one core, and prints per level whether the game took it,
when it was won (boxes are dropped from frame 100 on: a win before it is a
win without play), its first frame and the slowest frame after it, when the
player's first box passed the critical line and stopped falling, and where
the level's highest box was. Stacked and tight-piled boxes are played on
level 1 only.

    bench/hostile_levels.py [BUILD] [CASE...]

BUILD is the build folder (build); CASEs pick cases by name (all by
default); CORE in the environment names the core (0), FRAMES the frames
each level is played (600). Run it headless, as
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


def stacked_boxes(centres, scale):
    """The blocks member replaced by a box at each centre, of one size, the
    colours taken in turn."""
    half = 32 * scale
    lines = ['<blocks>']
    for i, (x, y) in enumerate(centres):
        lines.append('<block class="%d" bonus_class="0" boss_class="0" money="0" scale="%g" trolley="0"/>'
                     % (i % 4 + 1, scale))
        for tag, dx, dy in (('upleft', -1, -1), ('upright', 1, -1), ('downleft', -1, 1), ('downright', 1, 1)):
            lines.append('<%s x="%g" y="%g" static="0"/>' % (tag, x + dx * half, y + dy * half))
        lines.append('<center x="%g" y="%g" static="0"/>' % (x, y))
    lines.append('</blocks>')
    return lambda m: m.update({'_blocks.xml': '\n'.join(lines) + '\n'})


def at_one_point(n, scale):
    return stacked_boxes([(384, 400)] * n, scale)


def tight_pile(n, scale):
    """n boxes in rows on the pit's floor, each centre one body's width
    (its centre particle's) from the next: touching, none over another."""
    step = 96 * scale
    per_row = 16
    return stacked_boxes([(300 + (i % per_row) * step, 530 - (i // per_row) * step) for i in range(n)], scale)


def box_in_the_air(m):
    """One more box, at rest in the air at the critical line's height, beside the pile."""
    box = ('<block class="1" bonus_class="0" boss_class="0" money="0" scale="0.55" trolley="0"/>\n'
           '<upleft x="182.4" y="202.4"/>\n<upright x="217.6" y="202.4"/>\n<downleft x="182.4" y="237.6"/>\n'
           '<downright x="217.6" y="237.6"/>\n<center x="200" y="220"/>\n')
    m['_blocks.xml'] = m['_blocks.xml'].replace('<blocks>\n', '<blocks>\n' + box, 1)


def in_the_air(gravity, timestep='0.05'):
    return lambda m: (world(gravity=gravity, timestep=timestep)(m), box_in_the_air(m))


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
    'gravity "100 "': world(gravity='100 '),
    'gravity 30': world(gravity='30'),
    'gravity 10': world(gravity='10'),
    'a box in the air': in_the_air('100'),
    'a box in the air, gravity 30': in_the_air('30'),
    'a box in the air, gravity 20': in_the_air('20'),
    'a box in the air, gravity 10': in_the_air('10'),
    'a box in the air, gravity 100, step 0.03': in_the_air('100', '0.03'),
    'gravity 100, step 0.03': world(gravity='100', timestep='0.03'),
    'gravity 1000, step 0.01': world(gravity='1000', timestep='0.01'),
    'gravity 1000, step 0.15': world(gravity='1000', timestep='0.15'),
    'gravity 1000, step 0.15, 32 passes': world(gravity='1000', timestep='0.15', iterations='32'),
}
# Boxes stacked on one spot or piled tight replace the level's own: played
# on level 1 only, whose pit they fill.
STACKED = {
    '256 boxes at one point': at_one_point(256, 0.55),
    '256 boxes sized 0.1 at one point': at_one_point(256, 0.1),
    '256 boxes sized 0.1 in a tight pile': tight_pile(256, 0.1),
    '32 boxes at one point': at_one_point(32, 0.55),
    '64 boxes at one point': at_one_point(64, 0.55),
    '128 boxes at one point': at_one_point(128, 0.55),
    '192 boxes at one point': at_one_point(192, 0.55),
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
                          'level', lvl, os.environ.get('FRAMES', '600')], env=env, capture_output=True, text=True).stdout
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
    drop = re.search(r'first drop at frame \d+: (.*)', out)
    timing += ('; ' + drop.group(1)) if drop else ''
    high = re.search(r"the level's highest box: (.*)", out)
    timing += ('; highest box ' + high.group(1)) if high else ''
    return '%-20s %-62s %s' % (result, timing, said[0].replace('&apos;', "'")[:100] if said else '')


def main():
    args = sys.argv[1:]
    build = os.path.abspath(args.pop(0) if args and os.path.isdir(args[0]) else os.path.join(ROOT, 'build'))
    for name, make in list(CASES.items()) + list(STACKED.items()):
        if args and name not in args:
            continue
        for n in range(1, 5) if name in CASES else (1,):
            with tempfile.TemporaryDirectory() as folder, tempfile.TemporaryDirectory() as home:
                print('%-38s level %d: %s' % (name, n, play(build, pack(build, n, make, folder), home)), flush=True)


if __name__ == '__main__':
    main()

#!/usr/bin/env python3
"""Writes the default project's generated stages as the JSON of tarvik-data
(NAME.stg4_000.json) into the folder given as the only argument.

Each stage is drawn as rows of text (one character per map cell) with its
characters and items placed by hand; fields left out keep the values of a
new record. The output is the same on every run."""
import json
import os
import sys
import textwrap

# The stage font draws every character in a cell 16 dots wide: a line of
# at most 34 characters fits the screen with its frame.
LINE = 34


def wrapped(text):
    return "\n".join(textwrap.fill(part, LINE) for part in text.split("\n"))


# Key slots of a key step: ten direction states, then buttons 0 to 8.
LEFT, RIGHT, B0, B1, B2 = 1, 2, 11, 12, 13


def keys(*slots, hold=False):
    marks = [0] * 19
    for s in slots:
        marks[s] = "押"
    return {"bKeyHold": 1 if hold else 0,
            "keys": [{"bAnyTime": 1, "keys": marks}]}


def flow(trigger, cmds, name="", **extra):
    f = {"nTrigger": trigger, "sName": name, "cmds": cmds}
    f.update(extra)
    return f


def cmd(kind, use=0, params=None, nowait=False, text="", item=False, sound=0, **parts):
    c = {"nKind": kind, "nUseTime": use}
    if item:
        c["bItemCmd"] = 1
    if nowait:
        c["bNoWait"] = 1
    if sound:
        c["nSound"] = sound
    if text:
        c["sText"] = text
    if params is not None:
        c["params"] = params
    c.update(parts)
    return c


def move(direction, speed, **extra):
    m = {"nDir": direction, "nSpeed": speed}
    m.update(extra)
    return m


def status(obj, index, op, value, var=False, table=0, var_index=0):
    """"ステータスの操作": a status of obj (5 = the system) or a variable."""
    p = [0] * 18
    p[0], p[1], p[2], p[3], p[4], p[5], p[7] = (1 if var else 0), table, var_index, obj, index, op, value
    return p


def message(text_params_time, position=7, x=3, y=2, frozen=False, substitute=True, id_=0):
    p = [0] * 18
    p[0], p[1], p[2], p[5], p[6], p[7] = position, x, y, 1, 2, text_params_time
    p[8] = 1 if frozen else 0
    p[9] = 1 if substitute else 0
    p[10], p[11], p[14] = 1, 1, 1
    if id_:
        p[12], p[13] = 1, id_
    return p


def target_hero(slot=0):
    p = [0] * 16
    p[0], p[1], p[15] = slot, 0, 1
    return p


# Sounds and music of the project's database (Sound.dat.json, Bgm.dat.json).
SND_JUMP, SND_SHOT, SND_SWORD, SND_COIN, SND_DOOR, SND_WARP, SND_ROAR = 1, 2, 3, 4, 5, 6, 7
SND_ENEMY_SHOT, SND_HIT, SND_HURT, SND_ENEMY_DEATH, SND_HEART, SND_ONE_UP, SND_SWITCH, SND_EXPLOSION = \
    8, 9, 10, 11, 12, 13, 14, 15
BGM_STAGE, BGM_BOSS, BGM_MAP, BGM_MEADOW, BGM_CAVES, BGM_CASTLE, BGM_FINAL, BGM_ENDING = 2, 3, 4, 5, 6, 7, 8, 9
# Pictures of the project's picture list (Picture.dat.json): the speakers.
FACE_PIP, FACE_ELDER, FACE_GUARDIAN, FACE_KING = 1, 2, 3, 4
# Effects (Effect.dat.json), character effects and screen effects.
FX_SPARK, CFX_BLINK, SFX_SHAKE = 1, 1, 1

# Block pictures: five kinds a row (bevelled, bricks, grass, platform,
# stone), each row of fifteen in its own colour.
MEADOW_TILES = {"#": 2, "=": 16, "B": 30, "P": 3}
CAVE_TILES = {"#": 65, "=": 61, "B": 60, "P": 63}
CASTLE_TILES = {"#": 169, "=": 166, "B": 165, "P": 168}


# Hero ------------------------------------------------------------------

def hero(x, y, extra_flows=(), **fields):
    def walk(direction, slot, name):
        return flow("常時", [cmd("直線移動", 1, move=move(direction, 20))], name, **keys(slot, hold=True))

    flows = [
        flow("常時", [cmd("効果音の再生", 0, [SND_JUMP], nowait=True), cmd("ジャンプ", 0, [0, 0, 6, 0, 0])], "Jump",
             **keys(B0)),
        walk(2, LEFT, "Walk left"),
        walk(3, RIGHT, "Walk right"),
        flow("常時", [cmd("ショット", 1, sound=SND_SHOT, shot={"nCount": 1, "nDir": 0, "nSpeed": 70, "nPower": 1,
                                                             "nGraphic": 1, "bRangeLimit": 1, "nRange": 24, "nZ": 3}),
                      cmd("ウエイト", 2)], "Star", **keys(B1)),
        flow("常時", [cmd("ソード", 0, sound=SND_SWORD, shot={"nMoveKind": 1, "nPower": 3, "nZ": 4, "nImpact": 6})],
             "Sword", **keys(B2)),
        # A hit shows: a flash, a blink while the hero cannot be hit again.
        flow("ダメージを受けた時", [cmd("効果音の再生", 0, [SND_HURT], nowait=True),
                                    cmd("画面の色を変更", 0, [255, 255, 255, 40, 0, 1, 1, 1], nowait=True),
                                    cmd("キャラエフェクトの実行", 0, [CFX_BLINK, 0, 0])], "Hurt"),
    ]
    flows.extend(extra_flows)
    c = {"text": "Pip", "picture": 1, "pictureSource": 1, "side": 0, "force": 0, "fixedFacing": 0,
         "maxHp": 10, "x": x, "y": y, "flags": [0] * 37, "flows": flows}
    c.update(fields)
    return c


def enemy(name, x, y, picture, flows, hp=3, score=100, power=1, **fields):
    c = {"text": name, "picture": picture, "pictureSource": 1, "side": 1, "force": 1, "fixedFacing": 0,
         "maxHp": hp, "score": score, "bodyPower": power, "x": x, "y": y, "flags": [0] * 37, "flows": flows,
         "deathEffect": FX_SPARK}
    c.update(fields)
    return c


def goal(x, y):
    return {"text": "Flag", "picture": 1, "pictureSource": 2, "z": 3, "showOnTaker": 1, "pickup": 0,
            "size": 1, "x": x, "y": y,
            "flows": [flow("常時", [cmd("ステージクリア", 0, [0] * 9, item=True)], "Goal")]}


def item(name, x, y, picture, pickup, cmds, sound=0):
    return {"text": name, "picture": picture, "pictureSource": 2, "z": 3, "showOnTaker": 0, "pickup": pickup,
            "size": 1, "sound": sound, "x": x, "y": y, "flows": [flow("常時", cmds, name)]}


def coin(x, y):
    return item("Coin", x, y, 2, 0, [cmd("ステータスの操作", 0, status(5, 3, 1, 50), item=True)], sound=SND_COIN)


def heart(x, y):
    return item("Heart", x, y, 5, 0, [cmd("ステータスの操作", 0, status(0, 1, 1, 3), item=True),
                                       cmd("キャラエフェクトの実行", 0, [CFX_BLINK, 0, 0], item=True)],
                sound=SND_HEART)


def one_up(x, y):
    return item("Extra life", x, y, 9, 0, [cmd("ステータスの操作", 0, status(5, 4, 1, 1), item=True)],
                sound=SND_ONE_UP)


def sign(x, y, text):
    """An unseen marker that shows a hint at the top of the screen when the
    hero passes it; a later hint replaces an earlier one."""
    p = [0] * 18
    p[0], p[4], p[5], p[6], p[7], p[10], p[12], p[13], p[14] = 0, -150, 1, 2, 45, 1, 1, 1, 1
    return {"text": "Sign", "picture": 0, "pictureSource": 2, "z": 3, "showOnTaker": 0, "pickup": 0,
            "size": 1, "x": x, "y": y,
            "flows": [flow("常時", [cmd("メッセージ", 0, p, text=wrapped(text), item=True)], "Sign")]}


def talk(face, lines, seconds=3):
    """The hero's flows that tell a little story when the stage starts: the
    speaker's portrait in the lower left and one line after another beside
    it, while the play goes on."""
    cmds = [cmd("ピクチャーの表示", 0, [face, 3, 0, 9, 8, 0, 1, 100, 1, 0, 0, 1, 1, 2, 0], nowait=True)]
    for line in lines:
        p = [0] * 18
        p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[9], p[10], p[12], p[13], p[14] = \
            7, 2, 10, 24, 0, 1, 2, seconds * 10, 1, 1, 1, 2, 1
        cmds += [cmd("メッセージ", 0, p, text=wrapped(line), nowait=True), cmd("ウエイト", seconds * 10)]
    cmds.append(cmd("ピクチャーの表示", 0, [0] * 12 + [1, 2, 0], nowait=True))
    return [flow("ステージ開始前", [cmd("フローの操作", 0, [0, 2, 9, 0], nowait=True)], "Story"),
            flow("なし（フローの操作コマンドで実行）", cmds, "Story lines", nFlowId=9)]


# Map cells --------------------------------------------------------------

# Legend: hit kind, standing effect, its X, drawing layer; the picture comes
# from the world's tile set or is fixed here.
CELLS = {
    "#": (1, 0, 0, 0),        # ground top
    "=": (1, 0, 0, 0),        # ground below the top
    "B": (1, 0, 0, 0),        # wall or block
    "P": (1, 0, 0, 0),        # platform
    "^": (2, 0, 0, 0),        # spikes: a player-side character dies on them
    "t": (0, 0, 0, 1),        # a tuft of grass in front of the characters, no hit
    "J": (1, 1, 10, 0),       # springs the hero 10 half blocks high
    "N": (1, 2, 0, 0),        # no jumping while standing on it
    "S": (1, 3, 50, 0),       # half speed
    ">": (1, 5, 20, 0),       # carries to the right
    "<": (1, 4, 20, 0),       # carries to the left
}
FIXED_PICTURES = {"^": 225, "t": 226, "J": 75, "N": 90, "S": 105, ">": 120, "<": 135}


def blocks_from(rows, tiles):
    out = []
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            if ch in CELLS:
                hit, eff, eff_x, layer = CELLS[ch]
                b = {"picture": FIXED_PICTURES.get(ch) or tiles[ch], "hitKind": hit, "layer": layer, "x": x, "y": y}
                if eff:
                    b["standEffect"], b["standEffectX"] = eff, eff_x
                out.append(b)
    return out


def stage(title, rows, charas, items, bgm, tiles=MEADOW_TILES, backs=("背景その1.bmp", "Hills.bmp"), palette=None,
          **settings):
    width = max(len(r) for r in rows)
    s = {"mapWidth": width, "mapHeight": len(rows), "bgm": bgm, "bgmParam": 1, "text": title,
         "heroContactW": 14, "heroContactH": 22, "heroShotBoxW": 16, "heroShotBoxH": 24,
         "heroItemBoxW": 16, "heroItemBoxH": 24, "charaContactW": 18, "charaContactH": 26,
         "charaShotBoxW": 20, "charaShotBoxH": 28, "itemBoxW": 20, "itemBoxH": 20, "playerGuard": 60}
    s.update(settings)
    # The far layer drifts slowly, the near one at half the play's speed.
    layers = [{"layerOn": 1, "rateX": 0.25, "picture": backs[0]},
              {"layerOn": 1, "rateX": 0.5, "picture": backs[1]}]
    st = {"settings": s, "blocks": blocks_from(rows, tiles), "charas": charas, "items": items,
          "backgrounds": layers, "texts": [""] * 1000}
    if palette:
        st.update(palette)
    return {"kind": "Stage", "version": 828, "stage": st}


def room(width, height=15):
    """A walled room: a ceiling, two walls and two rows of floor."""
    inner = "B" + " " * (width - 2) + "B"
    return ["B" * width] + [inner] * (height - 3) + ["B" * width] * 2


def ground(segments, height=15):
    """Rows of a stage whose ground is the last three rows: segments of
    (tile, length) along the top row; a gap (" ") leaves the two rows below
    it open with spikes at the bottom."""
    top = "".join(t * n for t, n in segments)
    middle = "".join(" " if t == " " else "=" for t in top)
    bottom = "".join("^" if t == " " else "=" for t in top)
    return [""] * (height - 3) + [top, middle, bottom]


def put(rows, x, y, text):
    """Writes text into row y from column x."""
    row = rows[y].ljust(x + len(text))
    rows[y] = row[:x] + text + row[x + len(text):]


# Enemies ----------------------------------------------------------------

def walker(name, x, y, picture, speed=10, **fields):
    """Walks along the ground and turns back at walls and edges."""
    return enemy(name, x, y, picture, [flow("常時", [cmd("地上折り返し移動", 1, move=move(0, speed))])], **fields)


def hopper(name, x, y, picture, height=5, pause=12, **fields):
    return enemy(name, x, y, picture, [flow("常時", [cmd("アニメの実行", 0, [1], nowait=True),
                                                     cmd("ジャンプ", 0, [0, 0, height, 0, 0]),
                                                     cmd("ウエイト", pause),
                                                     cmd("基本アニメセットの変更", 0, [0])])], **fields)


def flyer(name, x, y, picture, radius=360, **fields):
    """Circles in the air."""
    return enemy(name, x, y, picture, [flow("常時", [cmd("円移動", 40, move={"nDir": 0, "nHoming": 3, "nSpeedMode": 0,
                                                                             "nSpeed": 90, "nDist": radius})])],
                 flying=1, **fields)


def swooper(name, x, y, picture, speed=14, **fields):
    """Flies after the hero for a while, then rests."""
    return enemy(name, x, y, picture, [flow("常時", [cmd("ターゲットの設定", 0, target_hero(), nowait=True),
                                                     cmd("誘導移動", 30, move={"nSpeed": speed, "nHoming": 6}),
                                                     cmd("移動の無効化", 10)])], flying=1, **fields)


def aimed(graphic, count=1, formation=0, spread=0, speed=25, life=40):
    return {"nCount": count, "nFormation": formation, "anFormParam": [spread, 0, 0], "bAimed": 1, "nSpeed": speed,
            "nPower": 1, "nGraphic": graphic, "nZ": 3, "bLifeLimit": 1, "nLife": life}


def turret(name, x, y, picture, graphic, every=40, **fields):
    """Stands still and fires at the hero when it comes near."""
    return enemy(name, x, y, picture, [flow("常時", [cmd("ターゲットの設定", 0, target_hero(), nowait=True),
                                                     cmd("ショット", 1, sound=SND_ENEMY_SHOT, shot=aimed(graphic)),
                                                     cmd("ウエイト", every)])], **fields)


def boss_shot(graphic, life, formation, count, move_kind=0, **extra):
    """A boss's shot: aimed at the hero unless `extra` says otherwise."""
    s = {"nCount": count, "nFormation": formation, "bAimed": 1, "nSpeed": 30, "nPower": 1, "nGraphic": graphic,
         "nZ": 3, "nMoveKind": move_kind, "bLifeLimit": 1, "nLife": life}
    s.update(extra)
    return s


def lift(name, x, y, moves, picture=45):
    """A block character drawn with a block picture that the hero can stand
    on; it goes through the given (direction, speed, tenths of a second) legs
    over and over. The stage's flying box should be a whole cell."""
    cmds = [cmd("直線移動", t, move=move(d, v, bKeepFacing=1)) for d, v, t in moves]
    return enemy(name, x, y, picture, [flow("常時", cmds, "Back and forth")], hp=1, score=0, power=0, pictureSource=0,
                 blockChara=1, flying=1, invincible=2, fixedFacing=1, deathEffect=0)


# World 1: the meadow -----------------------------------------------------

def meadow():
    """Stage 1 teaches before it tests: a step, a safe dip, a slow walker
    that falls to one star, and only then a gap over spikes."""
    rows = [""] * 15
    put(rows, 0, 12, "#" * 14 + "  " + "#" * 14 + "  " + "#" * 8 + "  " + "#" * 18)
    put(rows, 0, 13, "=" * 14 + "##" + "=" * 14 + "  " + "=" * 8 + "  " + "=" * 18)
    put(rows, 0, 14, "=" * 30 + "^^" + "=" * 8 + "^^" + "=" * 18)
    put(rows, 0, 11, "   t        t        t      t          t     t         t")
    put(rows, 8, 11, "BB")
    put(rows, 20, 8, "PPP")
    put(rows, 50, 9, "PPPP")
    charas = [hero(2, 11, talk(FACE_ELDER, ["Pip! The Night King stole the Sun Lantern.",
                                            "Without it the sun will not rise.",
                                            "Follow the path east. Be brave!"])),
              walker("Snail", 24, 11, 16, speed=5, hp=1, score=100),
              walker("Beetle", 38, 11, 13, speed=8, hp=2, score=100),
              hopper("Frog", 52, 11, 40, hp=2, score=200)]
    items = [sign(4, 11, "Hold RIGHT to walk. Press Z to jump onto the step."),
             sign(12, 11, "A dip! Walk in, then press Z to jump out."),
             sign(18, 11, "Press X to throw a star. C swings your sword."),
             sign(27, 11, "Spikes below! Walk to the edge and jump."),
             sign(36, 11, "Jump late, right at the edge: you go further."),
             coin(21, 7), coin(22, 7), coin(14, 11), coin(35, 10), coin(36, 10),
             heart(51, 8), goal(58, 11)]
    return stage("Green Path", rows, charas, items, BGM_MEADOW)


def windy_meadow():
    """Stage 2: a lever that lays a bridge, walkers, a marksman that fires
    in bursts and a hopper."""
    rows = ground([("#", 12), (" ", 6), ("#", 12), (" ", 2), ("#", 12)])
    rows[11] = "    t                         t      t    t"
    bridge = {"nCount": 6, "nFormation": 0, "anFormParam": [0, 0, 0], "nDir": 6, "nOffX": 180, "nOffY": 64,
              "nPalette": 1, "nPaletteIndex": 1, "nBlockMode": 0, "bBlockAvoidHero": 1}
    lever = enemy("Lever", 9, 12, 31, [
        flow("キャラに当たった時", [cmd("ブロック召喚", 1, sound=SND_SWITCH, shot=bridge),
                                    cmd("グラフィックの変更", 0, [1, 34, 0])], "Lay the bridge"),
    ], hp=1, score=0, power=0, invincible=2, fixedFacing=1, force=2, deathEffect=0)
    burst = [cmd("ループ", 0, [3, 2]),
             cmd("アレンジ", 0, [11, 5, 1, 9, 1]),
             cmd("ショット", 1, sound=SND_ENEMY_SHOT, shot={"nCount": 1, "nFormation": 0, "anFormParam": [1, 0, 0],
                                                           "nMoveKind": 1, "nSpeed": 25, "nPower": 1, "nGraphic": 10,
                                                           "nZ": 3, "bLifeLimit": 1, "nLife": 30}),
             cmd("ウエイト", 25)]
    marksman = enemy("Acorn thrower", 27, 11, 34, [flow("常時", burst, "Throw")], hp=3, score=300)
    charas = [hero(2, 11), lever, marksman, hopper("Frog", 38, 11, 40, hp=2, score=200),
              walker("Beetle", 22, 11, 16, hp=2, score=100), walker("Beetle", 35, 11, 13, hp=2, score=100)]
    items = [sign(6, 11, "Touch the lever to lay a bridge."), coin(15, 9), coin(16, 9), heart(30, 10),
             goal(41, 11)]
    palette = {"blockPalette": [{}, {"picture": 3, "hitKind": 1}]}
    return stage("Windy Meadow", rows, charas, items, BGM_MEADOW, backs=("背景その3.bmp", "Hills.bmp"),
                 palette=palette)


def sky():
    """Stage 3: the view scrolls by itself over gaps, a lift and special floors."""
    rows = ground([("#", 8), ("J", 1), (" ", 2), ("#", 3), ("S", 3), ("#", 1), (" ", 5), ("#", 5), (">", 4),
                   ("N", 1), ("#", 2), ("J", 1), (" ", 2), ("#", 8), ("^", 1), ("#", 15)])
    rows[11] = "       t        t            t         t     t     t  t"
    charas = [
        hero(2, 11),
        lift("Cloud lift", 18, 12, [(3, 20, 11), (2, 20, 11)]),
        flyer("Pinwheel", 14, 8, 19, hp=2),
        swooper("Swallow", 34, 3, 22, hp=2),
        enemy("Dodger", 52, 6, 25, [flow("常時", [cmd("画面外回避移動", 10, move=move(2, 15)),
                                                  cmd("直線移動", 10, move=move(6, 10))])], flying=1, hp=2),
        enemy("Turnabout", 41, 11, 28, [flow("常時", [cmd("直線移動", 12, move=move(0, 10)),
                                                     cmd("移動の無効化", 6),
                                                     cmd("向き変更", 0, [10]),
                                                     cmd("ジャンプ", 0, [0, 0, 4, 0, 0])])], hp=2),
    ]
    items = [sign(3, 11, "The wind pushes the view along. Keep up!"), coin(9, 8), coin(23, 9), one_up(46, 8),
             goal(60, 11)]
    return stage("Sky Road", rows, charas, items, BGM_MEADOW, backs=("背景その2.bmp", "Hills.bmp"),
                 autoScrollX=1, autoScrollSpeedX=15, charaBodyFlyW=32, charaBodyFlyH=32)


# World 2: the caves ------------------------------------------------------

def crystal_hollow():
    """Stage 4: a timed cave of coins, a door that opens for three of them,
    a ghost that warps and a caller that summons helpers."""
    rows = room(40)
    rows[8] = "B                        B             B"
    rows[9] = "B              BBBB      B             B"
    rows[10] = "B                        B             B"
    rows[11] = "B          PPP           B             B"
    rows[12] = "B                                      B"
    rows[13] = "BBBBBBBBBBBBBBB  BBBBBBBBBBBBBBBBBBBBBBB"
    rows[14] = "BBBBBBBBBBBBBBB^^BBBBBBBBBBBBBBBBBBBBBBB"
    crystal = [cmd("ステータスの操作", 0, status(0, 0, 1, 1, var=True, table=1, var_index=1), item=True),
               cmd("ステータスの操作", 0, status(5, 3, 1, 50), item=True)]
    welcome = [
        flow("ステージ開始前", [cmd("フローの操作", 0, [0, 2, 1, 0], nowait=True)], "Welcome"),
        flow("なし（フローの操作コマンドで実行）", [
            cmd("ピクチャーの表示", 0, [FACE_PIP, 3, 1, 11, 0, 8, 1, 100, 1, 0, 0, 1, 1, 1, 0], nowait=True),
            cmd("メッセージ", 0, message(30, y=3, id_=1), nowait=True,
                text="Three crystals open the door.\nCrystals found: #S1"),
            cmd("ウエイト", 30),
            cmd("ピクチャーの表示", 0, [0] * 15, nowait=True),
        ], "Welcome lines", nFlowId=1),
    ]
    door_opens = flow("常時", [
        cmd("ゲームウエイト", 0, [5]),
        cmd("効果音の再生", 0, [SND_DOOR], nowait=True),
        cmd("画面エフェクトの実行", 0, [SFX_SHAKE, 0, 0], nowait=True),
        cmd("画面の色を変更", 0, [255, 220, 120, 50, 0, 3, 0, 0], nowait=True),
        cmd("背景の変更", 0, [2, 1], nowait=True),
        cmd("エフェクトの実行", 0, [FX_SPARK, 1, 0, 0, 0, 0, 100, 0], nowait=True),
        cmd("グラフィックの変更", 3, [1, 40, 0]),
        cmd("ステータスの操作2", 0, [0, 0, 1, 0, 0]),
    ], "Open", conds=[{"kind": "ステージ変数条件", "leftIndex": 1, "value": 3, "compare": "以上"}],
        bCondLatch=1)
    door = enemy("Door", 25, 12, 37, [door_opens], hp=1, score=0, power=0, blockChara=1, invincible=2,
                 fixedFacing=1, flying=1, deathEffect=0)
    ghost = enemy("Wisp", 30, 8, 43, [flow("常時", [
        cmd("ワープ", 0, move={"nMode": 0, "nDir": 0, "nDist": 6}),
        cmd("キャラエフェクトの実行", 0, [CFX_BLINK, 0, 0], nowait=True),
        cmd("ウエイト", 15),
        cmd("コードの実行", 1, text="v1 = v1 + 1"),
    ])], flying=1, hp=2, score=200)
    caller = enemy("Mole queen", 35, 12, 49, [
        flow("常時", [cmd("キャラ召喚", 1, shot={"nCount": 1, "nPalette": 1, "nPaletteIndex": 1, "nOffX": -16,
                                                  "bRangeLimit": 1, "nRange": 60}),
                      cmd("ウエイト", 30)], "Call"),
        flow("死亡した時", [cmd("アイテム召喚", 1, shot={"nCount": 1, "nPalette": 1, "nPaletteIndex": 1})], "Drop"),
    ], hp=3, score=300)
    charas = [hero(2, 12, welcome), door, ghost, caller]
    items = [
        item("Crystal", 6, 12, 2, 0, crystal, sound=SND_COIN),
        item("Crystal", 12, 10, 2, 0, crystal, sound=SND_COIN),
        item("Crystal", 17, 8, 2, 0, crystal, sound=SND_COIN),
        item("Spring", 9, 12, 5, 1, [
            cmd("ステータスの操作", 0, status(0, 1, 0, 10), item=True),
            cmd("キャラエフェクトの実行", 0, [CFX_BLINK, 0, 0], item=True),
        ], sound=SND_HEART),
        goal(37, 12),
    ]
    palette = {
        "charaPalette": [{}, walker("Mole", 0, 0, 52, speed=12, hp=1, score=50)],
        "itemPalette": [{}, {"text": "Crystal", "picture": 2, "pictureSource": 2, "z": 3, "pickup": 0, "size": 1,
                             "sound": SND_COIN, "flows": [flow("常時", crystal, "Crystal")]}],
    }
    return stage("Crystal Hollow", rows, charas, items, BGM_CAVES, tiles=CAVE_TILES,
                 backs=("背景その4.bmp", "Hills.bmp"), palette=palette, timeLimitOn=1, timeLimit=90, timeWarning=20,
                 charaBodyFlyW=32, charaBodyFlyH=32)


def dark_tunnel():
    """Stage 5: a tunnel lit only around the hero, bats, crawlers that take
    a few hits, and spike pits."""
    rows = [""] * 15
    put(rows, 0, 0, "B" * 64)
    put(rows, 0, 1, "B" * 64)
    put(rows, 0, 12, "#" * 12 + "  " + "#" * 11 + "  " + "#" * 8 + "  " + "#" * 27)
    put(rows, 0, 13, "=" * 12 + "  " + "=" * 11 + "  " + "=" * 8 + "  " + "=" * 27)
    put(rows, 0, 14, "=" * 12 + "^^" + "=" * 11 + "^^" + "=" * 8 + "^^" + "=" * 27)
    put(rows, 20, 9, "BBB")
    put(rows, 44, 10, "B")
    put(rows, 50, 9, "BB")
    put(rows, 51, 8, "B")
    lantern = hero(2, 11, talk(FACE_PIP, ["It is so dark in here...", "My lantern lights only a little way."]),
                   sightMode=1, sight=8)
    charas = [lantern,
              flyer("Bat", 16, 7, 19, radius=300, hp=1, score=150),
              walker("Crawler", 22, 11, 28, speed=8, hp=3, score=150),
              swooper("Bat", 31, 5, 22, speed=12, hp=1, score=150),
              walker("Crawler", 46, 11, 28, speed=10, hp=3, score=150),
              turret("Spitter", 56, 11, 25, 10, every=50, hp=2, score=200)]
    items = [coin(13, 9), coin(14, 9), heart(27, 10), coin(36, 9), coin(37, 9), goal(61, 11)]
    return stage("Dark Tunnel", rows, charas, items, BGM_CAVES, tiles=CAVE_TILES,
                 backs=("背景その4.bmp", "背景その6.bmp"), charaBodyFlyW=32, charaBodyFlyH=32)


def guardian():
    """Stage 6, the mid-boss: the Stone Guardian fires in every formation,
    roaring before each attack."""
    rows = room(20)
    rows[7] = "B    PPP    PPP    B"

    def shot(formation, count, move_kind=0, **extra):
        return boss_shot(7, 40, formation, count, move_kind, **extra)
    warn = [cmd("効果音の再生", 0, [SND_ROAR], nowait=True), cmd("キャラエフェクトの実行", 0, [CFX_BLINK, 0, 0]),
            cmd("ウエイト", 4)]
    attacks = [
        cmd("ターゲットの設定", 0, target_hero(), nowait=True),
        *warn,
        cmd("ショット", 1, shot=shot(2, 5, anFormParam=[20, 0, 0])),
        cmd("ウエイト", 12),
        cmd("ジャンプ", 0, [0, 0, 8, 0, 0]),
        cmd("ショット", 1, shot=shot(3, 3, 9, anFormParam=[3, 1, 0], nAimRef=1, bAimed=0, nSpeed=20)),
        cmd("ウエイト", 12),
        *warn,
        cmd("突撃移動", 10, move={"nSpeed": 40}),
        cmd("ショット", 1, shot=shot(4, 8, 8, bAimed=0, anMoveParam=[2, 6, 0])),
        cmd("ウエイト", 12),
        cmd("ショット", 1, shot=shot(5, 6, 4, anFormParam=[5, 0, 0], nAimRef=1, bAimed=0,
                                     anMoveParam=[0, 999, 0], nSpeed=20)),
        cmd("ウエイト", 12),
        cmd("ショット", 1, shot=shot(1, 3, 1, anFormParam=[2, 0, 0], bAimed=0)),
        cmd("ウエイト", 12),
    ]
    keeper = enemy("Stone Guardian", 15, 11, 55, [
        flow("ステージ開始前", [cmd("フローの操作", 0, [0, 2, 1, 0], nowait=True)], "Greeting"),
        flow("なし（フローの操作コマンドで実行）", [
            cmd("メッセージ", 0, message(20, position=1, x=0, y=0), nowait=True,
                text="None shall pass to the castle!\nTurn back, little one!")], "Greeting lines", nFlowId=1),
        flow("常時", attacks, "Attack"),
        flow("ダメージを受けた時", [cmd("効果音の再生", 0, [SND_HIT], nowait=True),
                                    cmd("キャラエフェクトの実行", 0, [CFX_BLINK, 0, 0])], "Hurt"),
        flow("死亡した時", [cmd("画面エフェクトの実行", 0, [SFX_SHAKE, 0, 0], nowait=True),
                            cmd("効果音の再生", 0, [SND_EXPLOSION], nowait=True),
                            cmd("消滅", 0, [1, 1, 1], nowait=True),
                            cmd("アイテムの取得", 0, [1, 1], nowait=True),
                            cmd("ステージクリア", 0, [0] * 9)], "Fall"),
    ], hp=20, score=5000, power=2, size=2, stayActive=1)
    reward = {"text": "Reward", "picture": 3, "pictureSource": 2, "pickup": 0,
              "flows": [flow("常時", [cmd("ステータスの操作", 0, status(5, 3, 1, 1000), item=True)], "Reward")]}
    return stage("Guardian's Den", rows, [hero(2, 12), keeper], [], BGM_BOSS, tiles=CAVE_TILES,
                 backs=("背景その6.bmp", "Hills.bmp"), palette={"itemPalette": [{}, reward]})


# World 3: the castle -----------------------------------------------------

def castle_gate():
    """Stage 7: archers that fire in bursts from the walls, knights that
    charge, and a glowing lantern ghost."""
    rows = [""] * 15
    put(rows, 0, 12, "#" * 16 + "  " + "#" * 14 + "  " + "#" * 30)
    put(rows, 0, 13, "=" * 16 + "  " + "=" * 14 + "  " + "=" * 30)
    put(rows, 0, 14, "=" * 16 + "^^" + "=" * 14 + "^^" + "=" * 30)
    put(rows, 10, 10, "BB")
    put(rows, 10, 11, "BB")
    put(rows, 26, 10, "PPP")
    put(rows, 45, 10, "BBB")
    put(rows, 45, 11, "BBB")
    archer = [cmd("ターゲットの設定", 0, target_hero(), nowait=True),
              cmd("ループ", 0, [2, 2]),
              cmd("ショット", 1, sound=SND_ENEMY_SHOT, shot=aimed(13, speed=35)),
              cmd("ウエイト", 6),
              cmd("ウエイト", 30)]
    knight = [cmd("地上折り返し移動", 12, move=move(0, 10)),
              cmd("ターゲットの設定", 0, target_hero(), nowait=True),
              cmd("突撃移動", 8, move={"nSpeed": 35}),
              cmd("移動の無効化", 6)]
    charas = [hero(2, 11, talk(FACE_PIP, ["The Night King's castle!", "The lantern must be at the top."])),
              enemy("Archer", 11, 9, 34, [flow("常時", archer, "Shoot")], hp=3, score=300),
              enemy("Knight", 29, 11, 46, [flow("常時", knight, "Patrol")], hp=4, score=300),
              enemy("Lantern ghost", 42, 6, 43, [flow("常時", [cmd("円移動", 40, move={"nDir": 0, "nHoming": 3,
                                                                                        "nSpeedMode": 0, "nSpeed": 60,
                                                                                        "nDist": 240})])],
                    flying=1, hp=3, score=300, colourAnim=1),
              enemy("Archer", 46, 9, 34, [flow("常時", archer, "Shoot")], hp=3, score=300),
              enemy("Knight", 54, 11, 46, [flow("常時", knight, "Patrol")], hp=4, score=300)]
    items = [coin(27, 9), coin(28, 9), heart(40, 11), coin(50, 8), goal(61, 11)]
    return stage("Castle Gate", rows, charas, items, BGM_CASTLE, tiles=CASTLE_TILES,
                 backs=("背景その5.bmp", "背景その6.bmp"), charaBodyFlyW=32, charaBodyFlyH=32)


def clock_tower():
    """Stage 8: climbing ledges past gears; the cogs that count the hero's
    time in the tower run a little code."""
    rows = room(48)
    put(rows, 0, 13, "B" * 48)
    put(rows, 0, 14, "B" * 48)
    put(rows, 6, 10, "PPP")
    put(rows, 11, 8, "PPP")
    put(rows, 16, 11, "BBBB")
    put(rows, 16, 12, "BBBB")
    put(rows, 22, 13, "^^")
    put(rows, 30, 11, "BB")
    put(rows, 30, 12, "BB")
    put(rows, 38, 9, "PPP")
    cog_spin = [cmd("コードの実行", 1, text="v1 = (v1 + 1) % 4"),
                cmd("ジャンプ", 0, [0, 0, 3, 0, 0]),
                cmd("ウエイト", 10)]
    cog = {"text": "Cog", "flows": [flow("常時", cog_spin, "Spin")]}
    charas = [hero(2, 12, talk(FACE_PIP, ["Tick, tock... the Clock Tower.", "Almost there!"])),
              enemy("Cog", 13, 12, 49, cog["flows"], hp=2, score=150),
              turret("Bell", 20, 9, 25, 7, every=45, hp=3, score=300),
              walker("Clockwork mouse", 27, 12, 52, speed=18, hp=2, score=150),
              enemy("Cog", 36, 12, 49, cog["flows"], hp=2, score=150),
              swooper("Owl", 42, 4, 22, speed=16, hp=2, score=200)]
    # The gears found are kept in a game variable that the ending reads.
    gear = [cmd("コードの実行", 0, text="C1 = C1 + 1", item=True),
            cmd("コードの実行", 0, text="score = score + 100", item=True)]
    items = [item("Gear", 9, 12, 4, 0, gear, sound=SND_COIN), item("Gear", 28, 12, 4, 0, gear, sound=SND_COIN),
             item("Gear", 41, 12, 4, 0, gear, sound=SND_COIN), heart(33, 10), coin(12, 7), coin(39, 8),
             goal(45, 12)]
    return stage("Clock Tower", rows, charas, items, BGM_CASTLE, tiles=CASTLE_TILES,
                 backs=("背景その7.bmp", "背景その5.bmp"), charaBodyFlyW=32, charaBodyFlyH=32)


def throne():
    """Stage 9, the final boss: the Night King flashes and roars before each
    of his patterns, grows faster when hurt, and falls with the lantern."""
    rows = room(22)
    rows[8] = "B     PPP    PPP     B"

    def shot(formation, count, move_kind=0, **extra):
        return boss_shot(16, 50, formation, count, move_kind, **extra)
    warn = [cmd("効果音の再生", 0, [SND_ROAR], nowait=True),
            cmd("画面の色を変更", 0, [120, 0, 160, 40, 0, 1, 1, 1], nowait=True),
            cmd("キャラエフェクトの実行", 0, [CFX_BLINK, 0, 0]),
            cmd("ウエイト", 5)]
    attacks = [
        cmd("ターゲットの設定", 0, target_hero(), nowait=True),
        *warn,
        cmd("ショット", 1, sound=SND_ENEMY_SHOT, shot=shot(2, 3, anFormParam=[25, 0, 0])),
        cmd("ウエイト", 8),
        cmd("ショット", 1, sound=SND_ENEMY_SHOT, shot=shot(2, 3, anFormParam=[25, 0, 0])),
        cmd("ウエイト", 12),
        *warn,
        cmd("ジャンプ", 0, [0, 0, 9, 0, 0]),
        cmd("ショット", 1, sound=SND_ENEMY_SHOT, shot=shot(4, 10, 8, bAimed=0, anMoveParam=[2, 6, 0])),
        cmd("ウエイト", 14),
        *warn,
        cmd("突撃移動", 10, move={"nSpeed": 45}),
        cmd("ショット", 1, sound=SND_ENEMY_SHOT, shot=shot(1, 4, 1, anFormParam=[2, 0, 0], bAimed=0)),
        cmd("ウエイト", 14),
        # Hurt below half, he stops less and strikes harder.
        cmd("コードの実行", 1, text="stop = 5 + hp / 3"),
    ]
    king = enemy("Night King", 16, 11, 58, [
        flow("ステージ開始前", [cmd("フローの操作", 0, [0, 2, 1, 0], nowait=True)], "Greeting"),
        flow("なし（フローの操作コマンドで実行）", [
            cmd("ピクチャーの表示", 0, [FACE_KING, 3, 0, 11, 8, 0, 1, 100, 1, 0, 0, 1, 1, 3, 0], nowait=True),
            cmd("メッセージ", 0, message(30, x=3, y=12, id_=3), nowait=True,
                text="So you came for the Sun Lantern?\nThen take it from me, if you can!"),
            cmd("ウエイト", 30),
            cmd("ピクチャーの表示", 0, [0] * 12 + [1, 3, 0], nowait=True),
        ], "Greeting lines", nFlowId=1),
        flow("常時", attacks, "Attack"),
        flow("ダメージを受けた時", [cmd("効果音の再生", 0, [SND_HIT], nowait=True),
                                    cmd("キャラエフェクトの実行", 0, [CFX_BLINK, 0, 0])], "Hurt"),
        flow("死亡した時", [cmd("画面エフェクトの実行", 0, [SFX_SHAKE, 0, 0], nowait=True),
                            cmd("効果音の再生", 0, [SND_EXPLOSION], nowait=True),
                            cmd("画面の色を変更", 0, [255, 240, 160, 80, 0, 3, 1, 1], nowait=True),
                            cmd("消滅", 0, [1, 1, 1], nowait=True),
                            cmd("ステージクリア", 0, [0] * 9)], "Fall"),
    ], hp=24, score=10000, power=2, size=2, stayActive=1, colourAnim=2)
    return stage("Night King's Throne", rows, [hero(2, 12), king], [heart(5, 7), heart(15, 7)], BGM_FINAL,
                 tiles=CASTLE_TILES, backs=("背景その8.bmp", "背景その6.bmp"))


def ending():
    """The closing stage: the story's last lines, then the credits along a
    sunny path, and the flag that ends the adventure."""
    rows = ground([("#", 90)])
    rows[11] = ("   t     t       t    t        t     t       t     t      t" * 2)[:90]
    home = talk(FACE_ELDER, ["You brought back the Sun Lantern, Pip!",
                             "Look: the sun is rising over the meadow.",
                             "And you found #C1 of the three tower gears!",
                             "Walk on home. Everyone is waiting."], seconds=4)
    credits = ["THE SUN LANTERN - a Tarvik adventure",
               "Stages, pictures and music: the Tarvik developers",
               "Made with the Tarvik player, all from scratch",
               "Thank you for playing!"]
    # The credits come after the story, about four seconds of walking apart.
    items = [sign(34 + 14 * i, 11, line) for i, line in enumerate(credits)]
    items += [coin(20, 9), coin(30, 9), coin(40, 9), goal(86, 11)]
    return stage("Sunrise", rows, [hero(2, 11, home)], items, BGM_ENDING, backs=("背景その1.bmp", "Hills.bmp"),
                 timeLimitOn=0)


# The stage files, in the order of the story.
STAGES = {"Meadow": meadow, "Second": windy_meadow, "Sky": sky,
          "Castle": crystal_hollow, "Cave": dark_tunnel, "Boss": guardian,
          "Gate": castle_gate, "Tower": clock_tower, "Throne": throne, "Ending": ending}


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name, make in STAGES.items():
        with open(os.path.join(out, name + ".stg4_000.json"), "w", encoding="utf-8") as f:
            json.dump(make(), f, ensure_ascii=False, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()

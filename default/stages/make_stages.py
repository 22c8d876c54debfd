#!/usr/bin/env python3
"""Writes the default project's generated stages as the JSON of tarvik-data
(NAME.stg4_000.json) into the folder given as the only argument.

Each stage is drawn as rows of text (one character per map cell) with its
characters and items placed by hand; fields left out keep the values of a
new record. The output is the same on every run."""
import json
import os
import sys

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


# Hero ------------------------------------------------------------------

def hero(x, y, extra_flows=()):
    def walk(direction, slot, name):
        return flow("常時", [cmd("直線移動", 1, move=move(direction, 20))], name, **keys(slot, hold=True))

    flows = [
        flow("常時", [cmd("効果音の再生", 0, [1], nowait=True), cmd("ジャンプ", 0, [0, 0, 6, 0, 0])], "ジャンプ", **keys(B0)),
        walk(2, LEFT, "左移動"),
        walk(3, RIGHT, "右移動"),
        flow("常時", [cmd("ショット", 1, sound=2, shot={"nCount": 1, "nDir": 0, "nSpeed": 70, "nPower": 1,
                                                        "nGraphic": 1, "bRangeLimit": 1, "nRange": 24, "nZ": 3}),
                      cmd("ウエイト", 2)], "ショット", **keys(B1)),
        flow("常時", [cmd("ソード", 0, sound=3, shot={"nMoveKind": 1, "nPower": 3, "nZ": 4, "nImpact": 6})],
             "ソード", **keys(B2)),
    ]
    flows.extend(extra_flows)
    return {"text": "主人公", "picture": 1, "pictureSource": 1, "side": 0, "force": 0, "fixedFacing": 0,
            "maxHp": 10, "x": x, "y": y, "flags": [0] * 37, "flows": flows}


def enemy(name, x, y, picture, flows, hp=3, score=100, power=1, **fields):
    c = {"text": name, "picture": picture, "pictureSource": 1, "side": 1, "force": 1, "fixedFacing": 0,
         "maxHp": hp, "score": score, "bodyPower": power, "x": x, "y": y, "flags": [0] * 37, "flows": flows}
    c.update(fields)
    return c


def goal(x, y, clear=(0,) * 9):
    return {"text": "ゴール", "picture": 1, "pictureSource": 2, "z": 3, "showOnTaker": 1, "pickup": 0,
            "size": 1, "x": x, "y": y,
            "flows": [flow("常時", [cmd("ステージクリア", 0, list(clear), item=True)], "ゴール")]}


def item(name, x, y, picture, pickup, cmds, sound=0):
    return {"text": name, "picture": picture, "pictureSource": 2, "z": 3, "showOnTaker": 0, "pickup": pickup,
            "size": 1, "sound": sound, "x": x, "y": y, "flows": [flow("常時", cmds, name)]}


# Map cells --------------------------------------------------------------

# Legend: picture, hit kind, standing effect, its X, drawing layer.
TILES = {
    "#": (2, 1, 0, 0, 0),      # grass on earth
    "=": (16, 1, 0, 0, 0),     # earth below the grass (bricks)
    "B": (30, 1, 0, 0, 0),     # bevelled block
    "^": (225, 2, 0, 0, 0),    # spikes: a player-side character dies on them
    "t": (226, 0, 0, 0, 1),    # a tuft of grass in front of the characters, no hit
    "J": (75, 1, 1, 10, 0),    # springs the hero 10 half blocks high
    "N": (90, 1, 2, 0, 0),     # no jumping while standing on it
    "S": (105, 1, 3, 50, 0),   # half speed
    ">": (120, 1, 5, 20, 0),   # carries to the right
    "<": (135, 1, 4, 20, 0),   # carries to the left
    "P": (3, 1, 0, 0, 0),      # platform
    "W": (34, 1, 0, 0, 0),     # a wall that a lever takes away
}


def blocks_from(rows):
    out = []
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            if ch in TILES:
                pic, hit, eff, eff_x, layer = TILES[ch]
                b = {"picture": pic, "hitKind": hit, "layer": layer, "x": x, "y": y}
                if eff:
                    b["standEffect"], b["standEffectX"] = eff, eff_x
                out.append(b)
    return out


def stage(title, rows, charas, items, bgm=0, backs=("背景その1.bmp", "Hills.bmp"), palette=None, **settings):
    width = max(len(r) for r in rows)
    s = {"mapWidth": width, "mapHeight": len(rows), "bgm": bgm, "bgmParam": 1, "text": title,
         "heroContactW": 14, "heroContactH": 22, "heroShotBoxW": 16, "heroShotBoxH": 24,
         "heroItemBoxW": 16, "heroItemBoxH": 24, "charaContactW": 18, "charaContactH": 26,
         "charaShotBoxW": 20, "charaShotBoxH": 28, "itemBoxW": 20, "itemBoxH": 20}
    s.update(settings)
    layers = [{"layerOn": 1, "rateX": 0.25, "picture": backs[0]},
              {"layerOn": 1, "rateX": 0.5, "picture": backs[1]}]
    st = {"settings": s, "blocks": blocks_from(rows), "charas": charas, "items": items,
          "backgrounds": layers, "texts": [""] * 1000}
    if palette:
        st.update(palette)
    return {"kind": "Stage", "version": 828, "stage": st}


def pad(rows, width):
    return [r.ljust(width) for r in rows]


# Sounds and music of the project's database.
SND_JUMP, SND_SHOT, SND_SWORD, SND_COIN, SND_DOOR, SND_WARP, SND_ROAR = 1, 2, 3, 4, 5, 6, 7
BGM_STAGE, BGM_BOSS = 2, 3


def walker(name, x, y, picture, speed=10, **fields):
    """Walks along the ground and turns back at walls and edges."""
    return enemy(name, x, y, picture, [flow("常時", [cmd("地上折り返し移動", 1, move=move(0, speed))])], **fields)


def lift(name, x, y, moves, picture=45):
    """A block character drawn with a block picture that the hero can stand
    on; it goes through the given (direction, speed, tenths of a second) legs
    over and over. The stage's flying box should be a whole cell."""
    cmds = [cmd("直線移動", t, move=move(d, v, bKeepFacing=1)) for d, v, t in moves]
    return enemy(name, x, y, picture, [flow("常時", cmds, "往復")], hp=1, score=0, power=0, pictureSource=0,
                 blockChara=1, flying=1, invincible=2, fixedFacing=1)


def ground(segments, height=15):
    """Rows of a stage whose ground is the last three rows: segments of
    (tile, length) along the top row; a gap (" ") leaves the two rows below
    it open with spikes at the bottom."""
    top = "".join(t * n for t, n in segments)
    middle = "".join(" " if t == " " else "=" for t in top)
    bottom = "".join("^" if t == " " else "=" for t in top)
    return [""] * (height - 3) + [top, middle, bottom]


def meadow():
    """Stage 2: a lever that lays a bridge, walkers, a marksman that fires
    in bursts and a hopper."""
    rows = ground([("#", 12), (" ", 6), ("#", 12), (" ", 2), ("#", 12)])
    rows[11] = "    t                         t      t    t"
    bridge = {"nCount": 6, "nFormation": 0, "anFormParam": [0, 0, 0], "nDir": 6, "nOffX": 180, "nOffY": 64, "nPalette": 1,
              "nPaletteIndex": 1, "nBlockMode": 0, "bBlockAvoidHero": 1}
    lever = enemy("レバー", 9, 12, 31, [
        flow("キャラに当たった時", [cmd("ブロック召喚", 1, sound=SND_DOOR, shot=bridge),
                                    cmd("グラフィックの変更", 0, [1, 34, 0])], "はしを かける"),
    ], hp=1, score=0, power=0, invincible=2, fixedFacing=1, force=2)
    burst = [cmd("ループ", 0, [3, 2]),
             cmd("アレンジ", 0, [11, 5, 1, 9, 1]),
             cmd("ショット", 1, sound=SND_SHOT, shot={"nCount": 1, "nFormation": 0, "anFormParam": [1, 0, 0],
                                                     "nMoveKind": 1, "nSpeed": 25, "nPower": 1, "nGraphic": 10,
                                                     "nZ": 3, "bLifeLimit": 1, "nLife": 30}),
             cmd("ウエイト", 25)]
    marksman = enemy("うちかた", 27, 11, 34, [flow("常時", burst, "うつ")], hp=3, score=300)
    hopper = enemy("ぴょんた", 38, 11, 40, [flow("常時", [cmd("アニメの実行", 0, [1], nowait=True),
                                                          cmd("ジャンプ", 0, [0, 0, 5, 0, 0]),
                                                          cmd("ウエイト", 12),
                                                          cmd("基本アニメセットの変更", 0, [0])])], hp=2, score=200)
    charas = [hero(2, 11), lever, marksman, hopper,
              walker("てくてく", 22, 11, 16, hp=2, score=100), walker("とことこ", 35, 11, 13, hp=2, score=100)]
    palette = {"blockPalette": [{}, {"picture": 3, "hitKind": 1}]}
    return stage("となり町", rows, charas, [goal(41, 11)], bgm=BGM_STAGE, backs=("背景その3.bmp", "Hills.bmp"),
                 palette=palette)


def sky():
    """Stage 3: the view scrolls by itself over gaps, a lift and special floors."""
    rows = ground([("#", 8), ("J", 1), (" ", 2), ("#", 3), ("S", 3), ("#", 1), (" ", 5), ("#", 5), (">", 4),
                   ("N", 1), ("#", 2), ("J", 1), (" ", 2), ("#", 8), ("^", 1), ("#", 15)])
    rows[11] = "       t        t            t         t     t     t  t"
    charas = [
        hero(2, 11),
        lift("よこリフト", 18, 12, [(3, 20, 11), (2, 20, 11)]),
        enemy("くるくる", 14, 8, 19, [flow("常時", [cmd("円移動", 40, move={"nDir": 0, "nHoming": 3, "nSpeedMode": 0,
                                                                           "nSpeed": 90, "nDist": 360})])],
              flying=1, hp=2),
        enemy("ツバメ", 34, 3, 22, [flow("常時", [cmd("ターゲットの設定", 0, target_hero(), nowait=True),
                                                   cmd("誘導移動", 30, move={"nSpeed": 14, "nHoming": 6}),
                                                   cmd("移動の無効化", 10)])], flying=1, hp=2),
        enemy("にげにげ", 52, 6, 25, [flow("常時", [cmd("画面外回避移動", 10, move=move(2, 15)),
                                                      cmd("直線移動", 10, move=move(6, 10))])], flying=1, hp=2),
        enemy("まわれ右", 41, 11, 28, [flow("常時", [cmd("直線移動", 12, move=move(0, 10)),
                                                      cmd("移動の無効化", 6),
                                                      cmd("向き変更", 0, [10]),
                                                      cmd("ジャンプ", 0, [0, 0, 4, 0, 0])])], hp=2),
    ]
    items = [goal(60, 11)]
    return stage("そらのみち", rows, charas, items, bgm=BGM_STAGE, backs=("背景その2.bmp", "Hills.bmp"),
                 autoScrollX=1, autoScrollSpeedX=15, charaBodyFlyW=32, charaBodyFlyH=32)


def castle():
    """Stage 4: a timed house of coins, a door that opens for three of them,
    a lever, a ghost that warps and a caller that summons helpers."""
    rows = pad([
        "BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB",
        "B                                      B",
        "B                                      B",
        "B                                      B",
        "B                                      B",
        "B                                      B",
        "B                                      B",
        "B                                      B",
        "B                        B             B",
        "B              BBBB      B             B",
        "B                        B             B",
        "B          PPP           B             B",
        "B        t               t       t     B",
        "BBBBBBBBBBBBBBB  BBBBBBBBBBBBBBBBBBBBBBB",
        "BBBBBBBBBBBBBBB^^BBBBBBBBBBBBBBBBBBBBBBB",
    ], 40)
    coin = [cmd("ステータスの操作", 0, status(0, 0, 1, 1, var=True, table=1, var_index=1), item=True),
            cmd("ステータスの操作", 0, status(5, 3, 1, 50), item=True)]
    welcome = [
        flow("ステージ開始前", [cmd("フローの操作", 0, [0, 2, 1, 0], nowait=True)], "ようこそ"),
        flow("なし（フローの操作コマンドで実行）", [
            cmd("ピクチャーの表示", 0, [1, 3, 1, 11, 0, 8, 1, 100, 1, 0, 0, 1, 1, 1, 0], nowait=True),
            cmd("メッセージ", 0, message(30, y=3, id_=1), nowait=True,
                text="コインを３まい あつめると とびらが ひらくよ。\nいま #S1 まい。"),
            cmd("ウエイト", 30),
            cmd("ピクチャーの表示", 0, [0] * 15, nowait=True),
        ], "ようこそ（文）", nFlowId=1),
    ]
    door_opens = flow("常時", [
        cmd("ゲームウエイト", 0, [5]),
        cmd("効果音の再生", 0, [SND_DOOR], nowait=True),
        cmd("画面エフェクトの実行", 0, [1, 0, 0], nowait=True),
        cmd("画面の色を変更", 0, [255, 220, 120, 50, 0, 3, 0, 0], nowait=True),
        cmd("背景の変更", 0, [2, 1], nowait=True),
        cmd("エフェクトの実行", 0, [1, 1, 0, 0, 0, 0, 100, 0], nowait=True),
        cmd("グラフィックの変更", 3, [1, 40, 0]),
        cmd("ステータスの操作2", 0, [0, 0, 1, 0, 0]),
    ], "ひらく", conds=[{"kind": "ステージ変数条件", "leftIndex": 1, "value": 3, "compare": "以上"}],
        bCondLatch=1)
    door = enemy("とびら", 25, 12, 37, [door_opens], hp=1, score=0, power=0, blockChara=1, invincible=2,
                 fixedFacing=1, flying=1)
    ghost = enemy("ワープおばけ", 30, 8, 43, [flow("常時", [
        cmd("ワープ", 1, move={"nMode": 0, "nDir": 0, "nDist": 6}),
        cmd("キャラエフェクトの実行", 0, [1, 0, 0], nowait=True),
        cmd("ウエイト", 15),
        cmd("コードの実行", 1, text="v1 = v1 + 1"),
    ])], flying=1, hp=2, score=200)
    caller = enemy("よびこ", 35, 12, 49, [
        flow("常時", [cmd("キャラ召喚", 1, shot={"nCount": 1, "nPalette": 1, "nPaletteIndex": 1, "nOffX": -16,
                                                  "bRangeLimit": 1, "nRange": 60}),
                      cmd("ウエイト", 30)], "よぶ"),
        flow("死亡した時", [cmd("アイテム召喚", 1, shot={"nCount": 1, "nPalette": 1, "nPaletteIndex": 1})], "コイン"),
    ], hp=3, score=300)
    charas = [hero(2, 12, welcome), door, ghost, caller]
    items = [
        item("コイン", 6, 12, 2, 0, coin, sound=SND_COIN),
        item("コイン", 12, 10, 2, 0, coin, sound=SND_COIN),
        item("コイン", 17, 8, 2, 0, coin, sound=SND_COIN),
        item("いずみ", 9, 12, 5, 1, [
            cmd("ステータスの操作", 0, status(0, 1, 0, 10), item=True),
            cmd("キャラエフェクトの実行", 0, [1, 0, 0], item=True),
        ]),
        item("かんばん", 3, 12, 7, 2, []),
        goal(37, 12),
    ]
    palette = {
        "charaPalette": [{}, walker("こぶん", 0, 0, 52, speed=12, hp=1, score=50)],
        "itemPalette": [{}, {"text": "コイン", "picture": 2, "pictureSource": 2, "z": 3, "pickup": 0, "size": 1,
                             "sound": SND_COIN, "flows": [flow("常時", coin, "コイン")]}],
    }
    return stage("からくりやしき", rows, charas, items, bgm=BGM_STAGE, backs=("背景その4.bmp", "Hills.bmp"),
                 palette=palette, timeLimitOn=1, timeLimit=90, timeWarning=20, charaBodyFlyW=32, charaBodyFlyH=32)


def boss():
    """Stage 5: one room and its keeper, who fires in every formation."""
    rows = pad([
        "BBBBBBBBBBBBBBBBBBBB",
        "B                  B",
        "B                  B",
        "B                  B",
        "B                  B",
        "B                  B",
        "B                  B",
        "B    PPP    PPP    B",
        "B                  B",
        "B                  B",
        "B                  B",
        "B                  B",
        "B                  B",
        "BBBBBBBBBBBBBBBBBBBB",
        "BBBBBBBBBBBBBBBBBBBB",
    ], 20)

    def shot(formation, count, move_kind=0, **extra):
        s = {"nCount": count, "nFormation": formation, "bAimed": 1, "nSpeed": 30, "nPower": 1, "nGraphic": 7,
             "nZ": 3, "nMoveKind": move_kind, "bLifeLimit": 1, "nLife": 40}
        s.update(extra)
        return s
    attacks = [
        cmd("ターゲットの設定", 0, target_hero(), nowait=True),
        cmd("効果音の再生", 0, [SND_ROAR], nowait=True),
        cmd("ショット", 1, shot=shot(2, 5, anFormParam=[20, 0, 0])),
        cmd("ウエイト", 12),
        cmd("ジャンプ", 0, [0, 0, 8, 0, 0]),
        cmd("ショット", 1, shot=shot(3, 3, 9, anFormParam=[3, 1, 0], nAimRef=1, bAimed=0, nSpeed=20)),
        cmd("ウエイト", 12),
        cmd("突撃移動", 10, move={"nSpeed": 40}),
        cmd("ショット", 1, shot=shot(4, 8, 8, bAimed=0, anMoveParam=[2, 6, 0])),
        cmd("ウエイト", 12),
        cmd("ショット", 1, shot=shot(5, 6, 4, anFormParam=[5, 0, 0], nAimRef=1, bAimed=0,
                                     anMoveParam=[0, 999, 0], nSpeed=20)),
        cmd("ウエイト", 12),
        cmd("ショット", 1, shot=shot(1, 3, 1, anFormParam=[2, 0, 0], bAimed=0)),
        cmd("ウエイト", 12),
    ]
    keeper = enemy("ボス", 15, 11, 55, [
        flow("ステージ開始前", [cmd("フローの操作", 0, [0, 2, 1, 0], nowait=True)], "あいさつ"),
        flow("なし（フローの操作コマンドで実行）", [
            cmd("メッセージ", 0, message(20, position=1, x=0, y=0), nowait=True,
                text="ここを とおりたければ\nわたしを たおしてみよ！")], "あいさつ（文）", nFlowId=1),
        flow("常時", attacks, "こうげき"),
        flow("ダメージを受けた時", [cmd("キャラエフェクトの実行", 0, [1, 0, 0])], "いたい"),
        flow("死亡した時", [cmd("画面エフェクトの実行", 0, [1, 0, 0], nowait=True),
                            cmd("ステージクリア", 0, [0] * 9)], "たおれる"),
    ], hp=20, score=5000, power=2, size=2, stayActive=1)
    return stage("ボスのへや", pad(rows, 20), [hero(2, 12), keeper], [], bgm=BGM_BOSS,
                 backs=("背景その6.bmp", "Hills.bmp"))


STAGES = {"Second": meadow, "Sky": sky, "Castle": castle, "Boss": boss}


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name, make in STAGES.items():
        with open(os.path.join(out, name + ".stg4_000.json"), "w", encoding="utf-8") as f:
            json.dump(make(), f, ensure_ascii=False, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()

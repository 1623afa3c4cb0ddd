"""Decides what a picture is from its name and the way the layouts use it, and draws it."""
import colorsys
import os
import re

from . import draw as D

# Pictures the game code names itself (not found in any layout, list or table), with
# their size. Kept short: only what a screen of the road shows.
CODE_NAMED = {
    "image/loading.jpg": (960, 640),
    "image/ui/login/loadingbg.png": (960, 640),
    "image/ui/login/youke_1.png": (300, 50),
    "image/ui/login/youke_2.png": (300, 50),
    "image/ui/login/huitiu.png": (24, 16),
    "image/ui/login/login_zhuangtai_2.png": (24, 24),
    "image/ui/login/login_zhuangtai_3.png": (24, 24),
    "image/ui/TipsView/word_bg.png": (480, 48),
    # Frames without a shipped list, found as files of their names.
    "chat_input.png": (320, 56),
    **{f"mainUI_device_netState_{n}.png": (20, 16) for n in range(4)},
    **{f"recharge_vip_{n}.png": (16, 22) for n in range(10)},
    # The world's map pictures (a quarter of each map's pixels) and the small map's marks.
    "image/map/1.jpg": (1200, 800),
    "image/map/2.jpg": (960, 480),
    "image/map/3.jpg": (720, 320),
    "image/map/4.jpg": (720, 320),
    "smallmap_mainPlayerIcon.png": (24, 24),
    "smallmap_pathPoint.png": (8, 8),
    "itm0001.png": (40, 40),
    "itm0002.png": (40, 40),
}

DEFAULT_SIZES = [
    (r"expBar", (960, 10)),
    (r"deviceState", (130, 24)),
    (r"waiting", (64, 64)),
    (r"newbieguide_arrow", (64, 64)),
    (r"guide_npc", (220, 300)),
    (r"NpcIcon/", (200, 240)),
    (r"task_(finger|arrow)", (32, 32)),
    (r"task_\w+_word", (260, 70)),
    (r"guide_icon", (80, 80)),
    (r"img_(new|recent)", (40, 24)),
    (r"zhuangtai", (24, 24)),
    (r"shouchong_glow", (96, 96)),  # around the 64 px first-recharge button
    (r"effect/", (160, 160)),
    (r"^itm|/itm", (80, 80)),
    (r"ui_itm", (32, 32)),
    (r"jingyan|helper_\w+\.png$", (48, 48)),
]

ROLE_RE = re.compile(r"re(\d)_(\d)_(\d+)\.png$")


def bar_role(name):
    n = name.lower()
    if "red" in n or "hp" in n:
        return "hp"
    if "blue" in n or "mp" in n:
        return "mp"
    if "exp" in n:
        return "exp"
    return "progress"


def number_in(base, default=1):
    """The number a picture name ends with ("career_2.png" -> 2), or the default."""
    m = re.search(r"(\d+)\.png$", base)
    return int(m.group(1)) if m else default


# Keyword -> glyph, first match wins: specific keys before the short ones they contain
# ("taskopen" before "task", "lottery" before "go", "activity" before "active").
GLYPHS = [
    ("taskopen", "right"), ("taskclose", "left"), ("close", "cross"), ("plus", "plus"), ("btn_add", "plus"),
    ("btn_sub", "minus"), ("jingyan", "orb"), ("next", "right"),
    ("skip", "right"), ("unfold", "left"), ("fold", "right"), ("boss", "skull"), ("limit", "hourglass"),
    ("switch", "swap"), ("smallmap", "compass"), ("netstate", "signal"), ("waiting", "ring"),
    ("lotterygold", "coin"), ("lottery", "dice"), ("draw", "dice"), ("turntable", "wheel"),
    ("treasure", "chest"), ("rechargeboard", "trophy"), ("recharge", "coins"), ("pay", "coins"),
    ("vip", "crown"), ("mystery", "moon"), ("mall", "cart"), ("shop", "cart"), ("store", "cart"),
    ("sale", "gavel"), ("auction", "gavel"), ("package", "bag"), ("bag", "bag"), ("role", "person"),
    ("character", "person"), ("skill", "book"), ("martial", "flame"), ("task", "scroll"), ("mail", "mail"),
    ("group", "people"), ("team", "people"), ("zudui", "people"), ("friend", "people"), ("social", "people"),
    ("guild", "flag"), ("hanghui", "flag"), ("heping", "shield"), ("quanti", "swords"), ("shane", "skull"), ("openserver", "flag"), ("leaderboard", "podium"),
    ("rank", "podium"), ("activity", "calendar"), ("sign", "calendar"), ("active", "bolt"),
    ("greatreward", "gift"), ("reward", "gift"), ("welfare", "gift"), ("gift", "gift"), ("setting", "cog"),
    ("forge", "hammer"), ("strengthen", "hammer"), ("levelbuy", "up"), ("gem", "gem"), ("hero", "helmet"),
    ("shenzhuang", "armor"), ("wing", "wing"), ("chat", "bubble"), ("copy", "gate"), ("dungeon", "gate"),
    ("arena", "swords"), ("mine", "pick"), ("hefu", "link"), ("helper", "bulb"), ("map", "map"),
    ("star", "star"), ("arrow", "down"), ("go", "right"), ("suo", "lock"),
    ("zhuangbei", "sword"), ("zb", "shield"),
]
NEUTRAL = ["hexagon", "rune", "sparkle"]   # not "gem": that one means gems
NEUTRAL_HUES = [D.GOLD_HI, (200, 222, 240), (180, 236, 190)]


def glyph_for(name):
    n = os.path.basename(name).lower()
    for key, shape in GLYPHS:
        if key in n:
            return shape
    return NEUTRAL[D.seed(n) % len(NEUTRAL)]


def glyph_colour(name):
    """Known glyphs are gold; the neutral ones vary in hue so neighbouring buttons differ."""
    n = os.path.basename(name).lower()
    if any(key in n for key, _ in GLYPHS):
        return D.GOLD_HI
    return NEUTRAL_HUES[D.seed(n) // len(NEUTRAL) % len(NEUTRAL_HUES)]


def size_of(pic, listed=None):
    if listed:
        return listed
    cells = sorted({u.size for u in pic.uses if u.widget == "TextAtlas" and u.size}) if pic else []
    if cells:
        # One grid image cannot serve two cell sizes; the smallest (the HUD's) wins.
        return cells[0]
    s = pic.size() if pic else None
    if s:
        return s
    for pattern, size in DEFAULT_SIZES:
        if re.search(pattern, pic.name if pic else ""):
            return size
    return (64, 64)


def _fields(pic):
    return {(u.widget, u.field) for u in pic.uses} if pic else set()


def _item_quality(pic):
    for u in pic.uses if pic else []:
        if u.widget == "ItemIcon" and u.parent.isdigit():
            return int(u.parent)
    return None


def _item_name(pic):
    for u in pic.uses if pic else []:
        if u.widget == "ItemIcon" and u.node:
            return u.node
    return ""


def _career_sex_card(w, h, n, career=None, sex=None):
    im = D.panel(w, h, tone=(40, 34, 46), light=True)
    box = (w * 0.2, h * 0.08, w * 0.8, h * 0.62)
    if career:
        D.glyph(im, ["sword", "orb", "talisman"][(career - 1) % 3], D.mix(D.CAREER[(career - 1) % 3], D.GOLD_HI, 0.4), box)
    else:
        D.glyph(im, "male" if sex == 1 else "female", (120, 170, 240) if sex == 1 else (240, 130, 170), box)
    return im


def render(name, pic, size):
    """The picture for `name` at `size` (w, h). Small pictures are drawn twice as large
    and scaled down, so their curves and glyphs are smooth."""
    w, h = max(1, int(size[0])), max(1, int(size[1]))
    scale = 2 if w * h <= 400 * 300 and not ROLE_RE.search(os.path.basename(name)) else 1
    caps = pic.caps() if pic else None
    D.corner_limit = None
    if caps:
        x, y, cw, ch = caps
        D.corner_limit = max(1, min(x, y, w - x - cw, h - y - ch)) * scale
    try:
        big = _render(name, pic, (w * scale, h * scale))
    finally:
        D.corner_limit = None
    if scale == 1:
        return big
    return big.resize((big.width // scale, big.height // scale), D.Image.LANCZOS)


def _render(name, pic, size):
    w, h = size
    base = os.path.basename(name)
    low = name.lower()
    fields = _fields(pic)
    state = "normal"
    if any(f == "pressed" for _, f in fields) and not any(f == "normal" for _, f in fields):
        state = "pressed"
    if any(f == "disabled" for _, f in fields) and not any(f in ("normal", "pressed") for _, f in fields):
        state = "disabled"
    if re.search(r"(_2|pressed|_down)\.png$", base) and "Button" in {wd for wd, _ in fields} and state == "normal" \
            and not any(f == "normal" for _, f in fields):
        state = "pressed"

    m = DOLL_RE.search(base)
    if m and "ItemIcon" not in {wd for wd, _ in fields}:
        female = any("女" in u.node for u in (pic.uses if pic else []))
        return _doll_layer(int(m.group(1)), w, h, female)
    if base.startswith("meridian_") or base.startswith("meritian_"):
        im = _meridian(base, w, h)
        if im is not None:
            return im
    m = ROLE_RE.search(base)
    if m:
        return D.silhouette(w, h, int(m.group(1)), int(m.group(2)), int(m.group(3)))
    if low.startswith("image/map/") and "world" not in low:
        return D.ground_tile(w, h, name)
    if "smallmap_mainplayericon" in low:
        return D.map_arrow(w, h)
    if "smallmap_pathpoint" in low:
        return D.map_dot(w, h)
    if "smallmap" in low:
        return D.small_map(w, h, name)
    # The mine's folder names "ground" too: its panels are not tiles.
    if re.search(r"ground|map_?tile", low) and "background" not in low and "undergroundmine/" not in low:
        return D.ground_tile(w, h, name)
    if "lowhp" in low:
        return D.vignette(w, h, (200, 20, 20))
    if low.endswith(".jpg") or base in ("login_bg.png", "loadingbg.png") or (w >= 900 and h >= 600):
        tops = {"createroles": ((48, 30, 26), (12, 8, 10)), "selectroles": ((26, 34, 52), (8, 8, 14)),
                "loading": ((56, 40, 24), (10, 8, 8))}
        top, bottom = next((v for k, v in tops.items() if k in low), ((30, 36, 60), (8, 8, 14)))
        return D.background(w, h, top, bottom, name)
    if ("TextAtlas", "charMap") in fields:
        return _char_map(pic, w, h)
    if "effect/" in low or "glow" in low:
        return D.rays(w, h) if "guang" in low and "liu" not in low else D.glow(w, h)
    if re.search(r"equipquality_(\d)", low):
        q = int(re.search(r"equipquality_(\d)", low).group(1))
        im = D.framed(w, h, (40, 36, 44), (18, 16, 22), trim=D.QUALITY[(q - 1) % 6],
                      trim_hi=D.mix(D.QUALITY[(q - 1) % 6], (255, 255, 255), 0.5), border=max(2, w // 16))
        return im
    if base in ("none.png", "common_none.png"):
        return D.canvas(w, h)  # an empty picture: buttons that only take taps show it
    if re.search(r"(^|_)gold\.png$", base) and w <= 64:
        return D.glyph(D.canvas(w, h), "coin", D.GOLD_HI, (w * 0.1, h * 0.1, w * 0.9, h * 0.9))
    m = re.match(r"bag_(gold|money)(\d)\.png$", base)
    if m:  # the currency icons: ingots gold, gold coins silver; the bound kinds paler
        hue = D.GOLD_HI if m.group(1) == "gold" else (214, 222, 232)
        if m.group(2) == "2":
            hue = D.mix(hue, (120, 200, 255), 0.45)
        return D.glyph(D.canvas(w, h), "coin", hue, (w * 0.1, h * 0.1, w * 0.9, h * 0.9))
    if base == "mingge_xuemai.png":  # from the current level to the next
        return D.glyph(D.canvas(w, h), "right", D.GOLD_HI, (w * 0.2, h * 0.2, w * 0.8, h * 0.8))
    special = _stage_picture(base, w, h)
    if special is not None:
        return special
    m = re.search(r"vip_reward_(\d+)\.png$", low)
    if m:  # a VIP gift pack: a gift in the pack's tone, its number below
        tone = D.QUALITY[int(m.group(1)) % 6]
        im = D.framed(w, h, (40, 36, 44), (18, 16, 22), trim=tone, trim_hi=D.mix(tone, (255, 255, 255), 0.5),
                      border=max(2, w // 16))
        D.glyph(im, "gift", D.mix(tone, D.GOLD_HI, 0.4), (w * 0.2, h * 0.12, w * 0.8, h * 0.7))
        D.text_centered(im, "V" + m.group(1), D.PARCHMENT, int(h * 0.24), box=(0, h * 0.68, w, h * 0.96))
        return im
    m = re.search(r"skillicon/(\d+)_?\.png$", low)
    if m:
        return _skill_icon(int(m.group(1)), pic, w, h)
    if re.search(r"(^|/)(ui_)?itm\d+\.png$", low):
        q = _item_quality(pic)
        tone = D.QUALITY[q % 6] if q is not None else D.QUALITY[D.seed(base) % 6]
        im = D.canvas(w, h)
        shape = ["gem", "orb", "sword", "star"][D.seed(base) % 4]
        D.glyph(im, shape, D.mix(tone, D.GOLD_HI, 0.3), (w * 0.16, h * 0.1, w * 0.84, h * 0.78))
        label = _item_name(pic)
        # The name's character keeps to the lower left: the game writes counts at the lower right.
        if label and w >= 48:
            D.text_centered(im, label[-1], D.PARCHMENT, int(h * 0.34), box=(0, h * 0.5, w * 0.5, h * 0.98))
        return im
    if "equipstar" in low:
        im = D.canvas(w, h)
        return D.glyph(im, "star", (110, 100, 90) if "di" in low else D.GOLD_HI, (0, 0, w, h))
    if "suo_" in low or "lock" in low:
        return D.glyph(D.canvas(w, h), "lock", D.GOLD, (0, 0, w, h))
    if "charicon" in low or "headpanel_ico" in low:
        n = number_in(base)
        career, sex = (n - 1) // 2 + 1, (n - 1) % 2 + 1
        im = D.framed(w, h, (50, 44, 56), (20, 18, 26), border=max(2, w // 20), r=w // 2)
        # Head and shoulders of the standing figure.
        fig = D.silhouette(w * 2, h * 4, career, sex).crop((w // 2, h // 5, w // 2 + w, h // 5 + h))
        return Image_alpha(im, fig)
    if "selectroles/icon_" in low:
        n = number_in(base)
        return _career_sex_card(w, h, n, career=n)
    if "createroles/career_" in low:
        return _career_sex_card(w, h, 0, career=number_in(base))
    if "createroles/sex_" in low:
        return _career_sex_card(w, h, 0, sex=number_in(base))
    if "box_selected" in low or "slot_selected" in low or "server_cell_2" in low or "social_background2_2" in low:
        im = D.canvas(w, h)
        d = D.ImageDraw.Draw(im)
        r = D.radius_for(w, h)
        d.rounded_rectangle([0, 0, w - 1, h - 1], radius=r, outline=D.rgba(D.GOLD_HI), width=max(2, min(w, h) // 22))
        d.rounded_rectangle([3, 3, w - 4, h - 4], radius=max(0, r - 3), outline=D.rgba(D.GOLD, 150), width=1)
        if "server_cell" in low:
            im = Image_alpha(D.panel(w, h, tone=(60, 46, 30), light=True), im)
        return im
    if "des_" in low:
        n = number_in(base)
        im = D.panel(w, h, tone=(30, 26, 34))
        fig = D.silhouette(int(h * 0.8), int(h * 0.95), n, 1)
        layer = D.canvas(w, h)
        layer.paste(fig, (int(w - h * 0.8) // 2, int(h * 0.03)), fig)
        layer.putalpha(D.Image.eval(layer.getchannel("A"), lambda v: v * 45 // 100))
        return Image_alpha(im, layer)
    if "flag_" in low or base in ("daoke.png", "zhanke.png", "fake.png"):
        n = re.search(r"(\d)\.png$", base)
        tone = D.CAREER[(int(n.group(1)) - 1) % 3] if n else (110, 60, 40)
        return D.framed(w, h, D.mix(tone, D.INK, 0.3), D.mix(tone, D.INK, 0.7), r=h // 3)
    if "zhuangtai" in low:
        n = re.search(r"(\d)\.png$", base)
        colour = [(70, 210, 80), (240, 190, 50), (220, 60, 60)][(int(n.group(1)) - 1) % 3 if n else 0]
        return D.glyph(D.canvas(w, h), "dot", colour, (1, 1, w - 2, h - 2))
    if re.search(r"img_(new|recent|hasnew)", low):
        tone = (200, 50, 40) if "new" in low else (40, 120, 200)
        im = D.framed(w, h, D.mix(tone, D.GOLD_HI, 0.2), D.mix(tone, D.INK, 0.3), trim=D.GOLD, r=h // 2)
        label = "新" if "new" in low else "近"
        return D.text_centered(im, label, (255, 250, 235), int(h * 0.7))
    if "huitiu" in low:
        return D.glyph(D.canvas(w, h), "left", D.GOLD_HI, (0, 0, w, h))
    if "waiting" in low:
        return D.glyph(D.canvas(w, h), "ring", D.GOLD_HI, (w * 0.1, h * 0.1, w * 0.9, h * 0.9))
    if re.search(r"(left|right)arrow", low):
        shape = "left" if "leftarrow" in low else "right"
        return D.glyph(D.canvas(w, h), shape, D.GOLD_HI, (w * 0.1, h * 0.1, w * 0.9, h * 0.9))
    if "task_accept_word" in low or "task_complete_word" in low:
        words = "接受任务" if "accept" in low else "任务完成"
        return D.text_centered(D.canvas(w, h), words, D.GOLD_HI, int(h * 0.7))
    if "task_finger" in low:
        return D.glyph(D.canvas(w, h), "up", (255, 245, 210), (w * 0.15, h * 0.1, w * 0.85, h * 0.9))
    if "task_arrow" in low:
        return D.glyph(D.canvas(w, h), "left", D.GOLD_HI, (w * 0.1, h * 0.1, w * 0.9, h * 0.9))
    if "arrow" in low:
        return D.glyph(D.canvas(w, h), "down", D.GOLD_HI, (w * 0.1, h * 0.1, w * 0.9, h * 0.9))
    # Page dots: the current-page marker (..._dot1) bright, the others dim.
    m = re.search(r"_dot(\d)\.png$", base)
    if m:
        colour = D.GOLD_HI if m.group(1) == "1" else (90, 84, 96)
        return D.glyph(D.canvas(w, h), "dot", colour, (1, 1, w - 2, h - 2))
    if "guide_npc" in low:
        return D.silhouette(w, h, 3, 2)
    if "npcicon/" in low:
        # The player's own portraits are "<sex>_<career>"; NPCs' are numbers.
        m = re.search(r"npcicon/(\d)_(\d)\.png$", low)
        if m:
            return D.silhouette(w, h, int(m.group(2)), int(m.group(1)))
        n = number_in(base)
        return D.silhouette(w, h, (n - 1) % 3 + 1, n % 2 + 1)
    if "recharge_vip_" in low:
        return D.text_centered(D.canvas(w, h), str(number_in(base, 0)), D.GOLD_HI, int(h * 0.9))
    if "netstate" in low:
        return D.glyph(D.canvas(w, h), "signal", (110, 220, 110), (1, 1, w - 1, h - 1))
    is_bar = ("LoadingBar", "image") in fields or ("Slider", "progressBar") in fields \
        or re.search(r"(bar|battery)(\.png|_\d)", low)
    if re.search(r"bar_?bg|trough", low) or ("Slider", "bar") in fields:
        return D.trough(w, h)
    if is_bar:
        return D.bar(w, h, "progress" if "battery" in low or "loading" in low else bar_role(base))
    # A check box's mark and box, whatever the file is called.
    boxed = "tab" not in low  # tabs are check boxes too, drawn as tabs below
    if "check_cross" in low or (boxed and (("CheckBox", "cross") in fields or ("CheckBox", "crossDisabled") in fields)):
        im = D.canvas(w, h)
        d = D.ImageDraw.Draw(im)
        d.line([(w * 0.2, h * 0.55), (w * 0.42, h * 0.78), (w * 0.82, h * 0.22)], fill=D.rgba(D.GOLD_HI),
               width=max(2, w // 7))
        return im
    if "check_bg" in low or (boxed and ("CheckBox", "background") in fields):
        return D.inset_field(w, h)
    if re.search(r"(^|/)tab_\d|(type|tab)_(normal|selected)|_biaoqian_\d", low):
        sel = re.search(r"tab_2|selected|biaoqian_2", low) is not None
        return D.button(w, h, "normal" if sel else "pressed", hue=(120, 80, 30) if sel else (52, 46, 58))
    if "input" in low or "name_frame" in low or "shurukuang" in low:
        return D.inset_field(w, h)
    is_button = "Button" in {wd for wd, _ in fields} or re.search(r"(^|[/_])btn", low) or "youke" in low
    if is_button:
        hue = (130, 40, 32)
        if "yellow" in low or "login" in low or "create" in low or "enter" in low or "welcome" in low:
            hue = (170, 110, 30)
        elif "delete" in low:
            hue = (90, 30, 30)
        elif "youke" in low or "server" in low:
            hue = (60, 56, 80)
        if "youke_2" in low:
            state = "pressed"
        im = D.button(w, h, state, hue)
        titled = any(u.title or u.captioned for u in pic.uses) if pic else False
        if not titled and not re.search(r"btn_common|login_btn|btn_(login|normal|pressed|yellow|create|enter|delete|"
                                        r"back|random)|guide_btn|youke", low):
            D.glyph(im, glyph_for(name), glyph_colour(name) if state != "disabled" else (170, 170, 170))
        if "vip" in low and not titled:
            im = D.button(w, h, state, (150, 100, 20))   # the rank's digits are drawn over it
        if "random" in low and not any(u.title for u in (pic.uses if pic else [])):
            D.glyph(im, "swap", D.GOLD_HI)
        return im
    # Stars and other small marks.
    if "star" in low:
        return D.glyph(D.canvas(w, h), "star", D.GOLD_HI, (0, 0, w, h))
    if w <= 96 and h <= 96 and ("icon" in low or re.search(r"helper_\w+\.png$", low)):
        im = D.framed(w, h, (60, 52, 66), (24, 20, 30), r=min(w, h) // 4)
        return D.glyph(im, glyph_for(name), glyph_colour(name))
    # Everything else holds content: a panel that stretches by nine slices.
    return D.panel(w, h, light="cell" in low or "slot" in low)


_MERIDIAN_NAMES = None


def _meridian_names():
    """Point names by id, as the meridian table in the client code gives them."""
    global _MERIDIAN_NAMES
    if _MERIDIAN_NAMES is None:
        path = os.path.join(os.path.dirname(__file__), "..", "..", "src", "app", "conf", "meridian.cpp")
        try:
            with open(path, encoding="utf-8") as f:
                _MERIDIAN_NAMES = {int(m.group(1)): m.group(2)
                                   for m in re.finditer(r'\{(\d+), "([^"]+)", \d+, \d+, \d+\}', f.read())}
        except OSError:
            _MERIDIAN_NAMES = {}
    return _MERIDIAN_NAMES


def _meridian(base, w, h):
    """The meridian sheet: point names and road titles as text, the point and the road."""
    numerals = "一二三四五六七八九十"
    m = re.match(r"meridian_icon_(\d+)\.png$", base)
    if m:
        name = _meridian_names().get(int(m.group(1)), m.group(1))
        return D.text_centered(D.canvas(w, h), name, (240, 220, 170), int(h * 0.75))
    m = re.match(r"meridian_biaoti_(\d+)\.png$", base)
    if m:
        n = int(m.group(1))
        text = numerals[n - 1] if n <= 10 else "十" + numerals[n - 11]
        return D.text_centered(D.canvas(w, h), "第" + text, D.GOLD_HI, int(h * 0.6))
    if base == "meridian_biaoti.png":
        return D.text_centered(D.canvas(w, h), "条经脉", D.GOLD_HI, int(h * 0.6))
    if base == "meritian_img_road.png":
        return D.bar(w, h, "exp")
    if base == "meridian_btn_open_1.png":
        return D.glyph(D.canvas(w, h), "dot", (90, 200, 255), (2, 2, w - 2, h - 2))
    return None


def Image_alpha(base, top):
    out = base.copy()
    out.alpha_composite(top.resize(base.size) if top.size != base.size else top)
    return out


def _char_map(pic, cell_w, cell_h):
    """A grid of digits starting at the layout's start character, ten cells and a few more."""
    start = next((u.parent for u in pic.uses if u.widget == "TextAtlas" and u.parent), "0")
    chars = [chr(ord(start[0]) + i) for i in range(12)]
    cell_w, cell_h = max(4, cell_w), max(4, cell_h)
    im = D.canvas(cell_w * len(chars), cell_h)
    for i, ch in enumerate(chars):
        cell = D.canvas(cell_w, cell_h)
        colour = (120, 240, 110) if "add" in pic.name else D.GOLD_HI
        D.text_centered(cell, ch, colour, int(cell_h * 0.9))
        im.alpha_composite(cell, (i * cell_w, 0))
    return im


# The paper doll's layers share one canvas, so that they stack at one point: the bare
# body by sex (8000 male, 9000 female), the worn dress, weapon and wing by icon id.
DOLL_RE = re.compile(r"^equip(\d{4})\.png$")
DOLL_SIZE = (160, 240)


def _hsv(hue, s, v):
    r, g, b = colorsys.hsv_to_rgb(hue / 360.0, s, v)
    return (int(r * 255), int(g * 255), int(b * 255))


def doll_kind(icon):
    if icon in (8000, 9000):
        return "body"
    if 2000 <= icon < 2100:
        return "weapon"
    if 2100 <= icon < 2200:
        return "dress"
    if 7000 <= icon < 7100:
        return "wing"
    return None


def _doll_layer(icon, w, h, female=False):
    """A worn dress shows the whole figure in it (the bare body is drawn only without one)."""
    kind = doll_kind(icon)
    im = _doll_layer(9000 if female else 8000, w, h) if kind == "dress" else D.canvas(w, h)
    d = D.ImageDraw.Draw(im)
    cx, u = w / 2, h / 24.0
    hue = D.seed(f"doll{icon}") % 360
    if kind == "body":
        female = icon == 9000
        skin = D.rgba((226, 190, 160))
        sw = 2.6 if female else 3.2
        d.ellipse((cx - 1.7 * u, 1.5 * u, cx + 1.7 * u, 5.3 * u), fill=skin)                       # head
        d.rounded_rectangle((cx - sw * u, 5.8 * u, cx + sw * u, 13.5 * u), radius=u, fill=skin)   # trunk
        d.rounded_rectangle((cx - (sw + 1.3) * u, 6.2 * u, cx - sw * u, 13 * u), radius=u * 0.6, fill=skin)
        d.rounded_rectangle((cx + sw * u, 6.2 * u, cx + (sw + 1.3) * u, 13 * u), radius=u * 0.6, fill=skin)
        for left in (cx - 1.7 * u, cx + 0.2 * u):
            d.rounded_rectangle((left, 13 * u, left + 1.5 * u, 22.5 * u), radius=u * 0.6, fill=skin)      # legs
        hair = D.rgba((60, 40, 30))
        d.chord((cx - 1.9 * u, 1.2 * u, cx + 1.9 * u, 4.6 * u), 180, 360, fill=hair)
        if female:
            d.rectangle((cx - 1.9 * u, 2.8 * u, cx - 1.2 * u, 7 * u), fill=hair)
            d.rectangle((cx + 1.2 * u, 2.8 * u, cx + 1.9 * u, 7 * u), fill=hair)
    elif kind == "dress":
        cloth = D.rgba(_hsv(hue, 0.55, 0.7))
        trim = D.rgba(D.GOLD)
        d.polygon([(cx - 3.6 * u, 5.9 * u), (cx + 3.6 * u, 5.9 * u), (cx + 4.4 * u, 16.5 * u),
                   (cx - 4.4 * u, 16.5 * u)], fill=cloth, outline=trim)
        d.rectangle((cx - 3.4 * u, 11.8 * u, cx + 3.4 * u, 12.6 * u), fill=trim)                   # belt
        for sx in (-1, 1):
            d.polygon([(cx + sx * 3.4 * u, 6 * u), (cx + sx * 4.9 * u, 6.4 * u), (cx + sx * 4.9 * u, 9.5 * u),
                       (cx + sx * 3.4 * u, 9.2 * u)], fill=cloth, outline=trim)                    # pauldrons
    elif kind == "weapon":
        staff = icon in (2011, 2012)
        x = cx + 5.0 * u
        metal = D.rgba((205, 210, 220))
        if staff:
            d.line((x, 3 * u, x, 21 * u), fill=D.rgba((120, 80, 40)), width=max(2, int(u * 0.7)))
            d.ellipse((x - 1.1 * u, 1.6 * u, x + 1.1 * u, 3.8 * u), fill=D.rgba(_hsv(hue, 0.7, 0.95)))
        else:
            d.polygon([(x - 0.5 * u, 3 * u), (x + 0.5 * u, 3 * u), (x + 0.5 * u, 13.5 * u), (x, 14.5 * u),
                       (x - 0.5 * u, 13.5 * u)], fill=metal)
            d.rectangle((x - 1.6 * u, 13.6 * u, x + 1.6 * u, 14.3 * u), fill=D.rgba(D.GOLD))           # guard
            d.rectangle((x - 0.35 * u, 14.3 * u, x + 0.35 * u, 17 * u), fill=D.rgba((110, 70, 40)))  # grip
    elif kind == "wing":
        feather = D.rgba(_hsv(hue, 0.35, 0.95), 220)
        for sx in (-1, 1):
            d.polygon([(cx + sx * 1.5 * u, 7 * u), (cx + sx * 11.5 * u, 1.5 * u), (cx + sx * 10.5 * u, 9 * u),
                       (cx + sx * 8 * u, 14 * u), (cx + sx * 2.5 * u, 12.5 * u)], fill=feather,
                      outline=D.rgba(D.GOLD))
    return im


# A skill icon: a plate in the colour of the career (warrior red, mage blue, taoist green)
# shaded per skill, a glyph per skill id and the last character of its name.
SKILL_GLYPHS = ["sword", "swords", "flame", "bolt", "shield", "star", "orb", "moon", "talisman", "sparkle",
                "rune", "ring", "hexagon", "crown"]
CAREER_HUES = {1: 8, 2: 215, 3: 120}


def _skill_icon(sid, pic, w, h):
    hue = (CAREER_HUES.get(sid // 100, D.seed(str(sid)) % 360) + (sid % 50) * 23) % 360
    im = D.framed(w, h, _hsv(hue, 0.55, 0.55), _hsv(hue, 0.7, 0.22), border=max(2, w // 18))
    D.glyph(im, SKILL_GLYPHS[(sid * 7 + sid // 100) % len(SKILL_GLYPHS)], D.mix(_hsv(hue, 0.25, 1.0), D.GOLD_HI, 0.4),
            (w * 0.2, h * 0.14, w * 0.8, h * 0.7))
    names = [u.node for u in (pic.uses if pic else []) if u.node]
    if names and w >= 48:
        D.text_centered(im, names[0][-1], D.PARCHMENT, int(h * 0.3), box=(0, h * 0.6, w, h * 0.98))
    return im


def _plaque(w, h, colour):
    return D.framed(w, h, D.mix(colour, (255, 255, 255), 0.15), D.mix(colour, D.INK, 0.55), trim=D.GOLD,
                    r=h // 2, border=max(2, h // 12))


_NUMERALS = "零一二三四五六七八九十"


def _solo_copy_picture(base, w, h):
    """The solo copies' sheet: stars lit and grey, chapter emblems and name plates, and
    each copy's scene and name plate, named by chapter and copy id (chapter × 100 + place);
    the group copies' scenes and the bosses' figures."""
    if base in ("xinxin2.png", "xinxin2_gray.png"):
        lit = base == "xinxin2.png"
        return D.glyph(D.canvas(w, h), "star", D.GOLD_HI if lit else (110, 100, 90), (0, 0, w, h))
    m = re.fullmatch(r"single_baoxiang_(tong|yin|jin)(_2)?\.png", base)
    if m:  # the star boxes, bronze, silver and gold; "_2" the one open
        hue = {"tong": (196, 120, 60), "yin": (214, 222, 232), "jin": D.GOLD_HI}[m.group(1)]
        return D.glyph(D.canvas(w, h), "chest", D.mix(hue, D.INK, 0.45) if m.group(2) else hue,
                       (w * 0.08, h * 0.12, w * 0.92, h * 0.88))
    m = re.fullmatch(r"(maincopy_name|single_zhangjie)_(\d+)\.png", base)
    if m:
        k = int(m.group(2))
        numeral = _NUMERALS[k] if k < len(_NUMERALS) else str(k)
        if m.group(1) == "maincopy_name":
            im = _plaque(w, h, (120, 70, 30))
            return D.text_centered(im, "第" + numeral + "章", D.GOLD_HI, int(h * 0.55))
        im = D.framed(w, h, D.mix(D.QUALITY[k % 6], D.INK, 0.3), D.mix(D.QUALITY[k % 6], D.INK, 0.75),
                      trim=D.GOLD, r=w // 2, border=max(2, w // 20))
        return D.text_centered(im, numeral, D.GOLD_HI, int(h * 0.5))
    m = re.fullmatch(r"boss_figure_(\d+)\.png", base)
    if m:  # a boss standing on its own feet, no frame
        k = int(m.group(1))
        im = D.canvas(w, h)
        im.alpha_composite(D.glow(w, h // 3, (200, 40, 30)), (0, h - h // 3))
        im.alpha_composite(D.silhouette(w, h, (k - 1) % 3 + 1, 1), (0, 0))
        return im
    m = re.fullmatch(r"mojie_icon_(\d+)\.png", base)
    if m:  # the group copies' scenes: a dark rift and its keeper
        k = int(m.group(1))
        im = D.background(w, h, (70, 30, 60), (14, 6, 18), base)
        fig = D.silhouette(int(w * 0.5), int(h * 0.7), (k - 1) % 3 + 1, 1)
        im.alpha_composite(fig, (int(w * 0.25), int(h * 0.2)))
        return im
    m = re.fullmatch(r"subcopy_(name|bg)_(\d+)\.png", base)
    if m:
        copy_id = int(m.group(2))
        chapter, place = copy_id // 100, copy_id % 100
        if m.group(1) == "name":
            im = _plaque(w, h, (70, 50, 90))
            return D.text_centered(im, "%d-%d" % (chapter, place), D.PARCHMENT, int(h * 0.6))
        tones = [((40, 70, 50), (10, 20, 14)), ((70, 50, 34), (20, 12, 8)), ((40, 46, 80), (10, 10, 24))]
        top, bottom = tones[(chapter - 1) % len(tones)]
        im = D.background(w, h, top, bottom, base)
        fig = D.silhouette(int(w * 0.6), int(h * 0.6), (place - 1) % 3 + 1, place % 2 + 1)
        im.alpha_composite(fig, (int(w * 0.2), int(h * 0.3)))
        return im
    return None


def _stage_picture(base, w, h):
    """Pictures of a stage or a round shape that their names tell: the skill wheel's round
    plate, title plaques and wing stages (brighter and fuller with the stage), the
    gained-item banner with its words."""
    if base == "skill_wheel_bg.png":
        im = D.canvas(w, h)
        d = D.ImageDraw.Draw(im)
        r = min(w, h) / 2 - 2
        cx, cy = w / 2, h / 2
        d.ellipse((cx - r, cy - r, cx + r, cy + r), fill=D.rgba(D.PANEL, 210), outline=D.rgba(D.GOLD),
                  width=max(2, int(r / 40)))
        d.ellipse((cx - r * 0.62, cy - r * 0.62, cx + r * 0.62, cy + r * 0.62), outline=D.rgba(D.BRONZE),
                  width=max(1, int(r / 60)))
        return im
    m = re.fullmatch(r"title_mingcheng_(\d+)\.png", base)
    if m:
        stage = int(m.group(1))
        im = _plaque(w, h, D.QUALITY[stage % 6])
        for i in range(min(stage, 6)):
            x = w / 2 + (i - (min(stage, 6) - 1) / 2) * h * 0.45
            D.glyph(im, "star", D.GOLD_HI, (x - h * 0.18, h * 0.32, x + h * 0.18, h * 0.68))
        return im
    m = re.fullmatch(r"wing_img_name_7(\d+)\.png", base)
    if m:
        stage = int(m.group(1))
        im = _plaque(w, h, D.QUALITY[stage % 6])
        D.glyph(im, "wing", D.GOLD_HI, (w * 0.35, h * 0.15, w * 0.65, h * 0.85))
        return im
    m = re.fullmatch(r"equip7(\d+)_\.png", base)
    if m:
        stage = int(m.group(1))
        im = D.canvas(w, h)
        d = D.ImageDraw.Draw(im)
        colour = D.mix(D.QUALITY[stage % 6], (255, 255, 255), 0.3)
        cx, cy = w / 2, h * 0.45
        for k in range(stage + 1):  # one more layer of feathers per stage
            t = 1 - k * 0.18
            for sx in (-1, 1):
                d.polygon([(cx + sx * w * 0.04, cy), (cx + sx * w * 0.48 * t, cy - h * 0.42 * t),
                           (cx + sx * w * 0.44 * t, cy + h * 0.05), (cx + sx * w * 0.3 * t, cy + h * 0.4 * t),
                           (cx + sx * w * 0.08, cy + h * 0.2)],
                          fill=D.rgba(D.mix(colour, D.INK, k * 0.15), 230), outline=D.rgba(D.GOLD))
        return im
    solo = _solo_copy_picture(base, w, h)
    if solo is not None:
        return solo
    if base == "common_huodezhuangbei.png":
        im = _plaque(w, h, (150, 40, 30))
        D.text_centered(im, "获得装备", D.GOLD_HI, int(h * 0.6))
        return im
    return None

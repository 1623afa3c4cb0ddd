"""Rules of the development-art generator that the pictures alone do not show."""
import os
import sys
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))

from devart import kinds  # noqa: E402
from devart.scan import _captioned  # noqa: E402


class Captioned(unittest.TestCase):
    def test_cases(self):
        btn = {"type": "Button", "position": [160, 440], "size": [170, 40], "anchor": [0, 0.5]}
        text_on = {"type": "Text", "position": [206, 440]}
        text_off = {"type": "Text", "position": [206, 380]}
        cases = [
            ("own title", dict(btn, titleText="OK"), [], True),
            ("empty title the game fills", dict(btn, titleText="", titleFontSize=18), [], True),
            ("empty title, no font", dict(btn, titleText=""), [], False),
            ("text child", dict(btn, children=[{"type": "Text"}]), [], True),
            ("image child only", dict(btn, children=[{"type": "ImageView"}]), [], False),
            ("sibling text on it", btn, [text_on], True),
            ("sibling text beside it", btn, [text_off], False),
            ("no size, sibling text", {"type": "Button", "position": [206, 440]}, [text_on], False),
        ]
        for what, node, others, want in cases:
            with self.subTest(what):
                self.assertEqual(_captioned(node, [node] + others), want)


class Glyphs(unittest.TestCase):
    def test_longer_keys_win(self):
        for name, want in [("mainUI_Button_lotteryGold.png", "coin"), ("mainUI_btn_taskOpen.png", "right"),
                           ("mainUI_Button_active.png", "bolt"), ("mainUI_Button_Activity.png", "calendar"),
                           ("setting_btn_add.png", "plus"), ("helper_jingyan.png", "orb"),
                           ("mainUI_Button_rechargeBoard.png", "trophy")]:
            with self.subTest(name):
                self.assertEqual(kinds.glyph_for(name), want)

    def test_main_screen_buttons_differ(self):
        names = ["Package", "Role", "Martial", "hero", "zb", "shop", "sale", "recharge", "Activity", "Arena",
                 "GroupCopy", "SingleCopy", "Mine", "Shenzhuang", "TurnTable", "active", "greatReward", "hefu",
                 "helper", "leaderBoard", "lotteryGold", "lotteryHero", "mysteryShop", "openServer",
                 "rechargeBoard", "treasure"]
        glyphs = [kinds.glyph_for(f"image/ui/mainUI/mainUI_Button_{n}.png") for n in names]
        self.assertEqual(len(set(glyphs)), len(glyphs), dict(zip(names, glyphs)))

    def test_unknown_names_vary(self):
        names = [f"mainUI_Button_{i}.png" for i in range(1, 9)]
        looks = {(kinds.glyph_for(n), kinds.glyph_colour(n)) for n in names}
        self.assertGreater(len(looks), 3)
        self.assertTrue(all(g in kinds.NEUTRAL for g, _ in looks))
        self.assertEqual(kinds.glyph_for(names[0]), kinds.glyph_for(names[0]))


if __name__ == "__main__":
    unittest.main()

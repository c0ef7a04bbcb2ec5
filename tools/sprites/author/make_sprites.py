"""Writes every generated sprite source under content/sprites (run by hand, from anywhere:
python3 tools/sprites/author/make_sprites.py). The output is committed; the build then
rasterises it like any hand-drawn SVG. Rerun after changing the head and body models in
content/prefabs/Player.json so the skin cards follow them."""
import sys

sys.dont_write_bytecode = True  # the sources folder stays free of caches
import level_pictures  # noqa: E402
import screen_parts
import skin_cards
import text_pictures

if __name__ == "__main__":
    total = 0
    for module in (skin_cards, text_pictures, level_pictures, screen_parts):
        written = module.main()
        print(f"{module.__name__}: {len(written)}")
        total += len(written)
    print(total, "sprite sources written")

#!/usr/bin/env python3
"""Writes the page as one HTML file: page.html with its style, the module's
script, the module's bytes (gzip, then base64: the page unpacks them with
the browser's own DecompressionStream), the example kifu and the page's
script put in place of their markers. The gzip is zopfli's, some 5% smaller
than zlib's best and as plain a gzip stream, always the same bytes."""
import base64
import os
import subprocess
import sys

zopfli, template, css, page_js, module_js, wasm, example, output = sys.argv[1:]


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def without_comment_lines(script):
    # The page is sent whole, and its comments are a sixth of its script.
    # A line that starts with // is a comment unless a template literal
    # spans it, which the page's script has none of.
    lines = script.split("\n")
    if any(line.count("`") % 2 for line in lines):
        sys.exit("inline_page.py: a template literal spans lines of the page's script")
    return "\n".join(line for line in lines if not line.lstrip().startswith("//"))


def inline_script(text):
    # Nothing in a script may close its element early.
    return text.replace("</script", "<\\/script").replace("<!--", "<\\!--")


packed = subprocess.run([zopfli, "--gzip", "-c", wasm], check=True, stdout=subprocess.PIPE).stdout
wasm_base64 = base64.b64encode(packed).decode("ascii")
with open(example, "rb") as f:
    example_text = f.read().decode("utf-8")

html = read(template)
pieces = {
    "@PAGE_CSS@": read(css),
    "@MODULE_JS@": inline_script(read(module_js)),
    "@MODULE_WASM@": wasm_base64,
    "@EXAMPLE_KIFU@": example_text.replace("&", "&amp;").replace("<", "&lt;"),
    "@PAGE_JS@": inline_script(without_comment_lines(read(page_js))),
}
for marker, text in pieces.items():
    if html.count(marker) != 1:
        sys.exit(f"inline_page.py: {template} must hold {marker} once")
    html = html.replace(marker, text)
with open(output + ".tmp", "w", encoding="utf-8") as f:
    f.write(html)
os.replace(output + ".tmp", output)

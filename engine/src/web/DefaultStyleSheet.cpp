/*
 * Supplies the base CSS that gives HTML elements their display type, margins, fonts and list or
 * table roles before a page adds styles of its own. It is one constant string, so the returned
 * pointer stays valid for the whole run and must not be freed.
 */
#include "web/HtmlContainer.h"

namespace engine::web {

// The elements' usual look in a browser, written for litehtml's properties.
const char* DefaultStyleSheet() {
    // Everything up to the closing delimiter is CSS, so a C++ comment inside would become part of
    // the sheet. Order matters between rules of equal weight: blockquote and figure get "margin:
    // 1em 0" first and their 40px sides after it; swapped, the sides would be 0. Font sizes in em
    // build on the parent's and margins on the element's own: in 16px text an h2 is 24px with
    // margins of about 20px. The two-element list rules outweigh the single ones, so nested lists
    // lose their vertical margins.
    return R"css(
html, address, blockquote, body, dd, div, dl, dt, fieldset, form, frame, frameset, h1, h2, h3, h4, h5, h6,
noframes, ol, p, ul, center, dir, hr, menu, pre, header, footer, nav, section, article, aside, main,
figure, figcaption, details, summary { display: block; }
head, script, style, title, link, meta, template, noscript { display: none; }
html { background-color: transparent; }
body { margin: 8px; color: black; }
li { display: list-item; }
br { display: block; }
h1 { font-size: 2em; margin: 0.67em 0; font-weight: bold; }
h2 { font-size: 1.5em; margin: 0.83em 0; font-weight: bold; }
h3 { font-size: 1.17em; margin: 1em 0; font-weight: bold; }
h4 { margin: 1.33em 0; font-weight: bold; }
h5 { font-size: 0.83em; margin: 1.67em 0; font-weight: bold; }
h6 { font-size: 0.67em; margin: 2.33em 0; font-weight: bold; }
p, blockquote, dl, fieldset, figure { margin: 1em 0; }
blockquote, figure { margin-left: 40px; margin-right: 40px; }
dd { margin-left: 40px; }
ul, ol, menu, dir { margin: 1em 0; padding-left: 40px; }
ul, menu, dir { list-style-type: disc; }
ol { list-style-type: decimal; }
ul ul, ol ul { list-style-type: circle; margin-top: 0; margin-bottom: 0; }
ol ol, ul ol { margin-top: 0; margin-bottom: 0; }
b, strong, th { font-weight: bold; }
i, em, cite, var, dfn, address { font-style: italic; }
u, ins { text-decoration: underline; }
s, strike, del { text-decoration: line-through; }
small { font-size: 0.83em; }
big { font-size: 1.17em; }
sub { vertical-align: sub; font-size: 0.83em; }
sup { vertical-align: super; font-size: 0.83em; }
pre { white-space: pre; margin: 1em 0; }
tt, code, kbd, samp, pre { font-family: monospace; }
center { text-align: center; }
hr { border-style: solid; border-width: 1px; border-color: #c0c0c0; margin: 0.5em 0; height: 0; }
a[href] { color: #0000ee; text-decoration: underline; cursor: pointer; }
img { display: inline-block; }
table { display: table; border-collapse: separate; border-spacing: 2px; }
caption { display: table-caption; text-align: center; }
thead { display: table-header-group; vertical-align: middle; }
tbody { display: table-row-group; vertical-align: middle; }
tfoot { display: table-footer-group; vertical-align: middle; }
col { display: table-column; }
colgroup { display: table-column-group; }
tr { display: table-row; vertical-align: inherit; }
td, th { display: table-cell; vertical-align: inherit; padding: 1px; }
th { text-align: center; }
)css";
}

}  // namespace engine::web

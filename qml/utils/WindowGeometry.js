.pragma library

// Window placement helpers: where a restored window goes.

function clamp(v, lo, hi) {
    return Math.max(lo, Math.min(hi, v))
}

function rectIntersectionArea(a, b) {
    var w = Math.min(a.x + a.width, b.x + b.width) - Math.max(a.x, b.x)
    var h = Math.min(a.y + a.height, b.y + b.height) - Math.max(a.y, b.y)
    return (w > 0 && h > 0) ? w * h : 0
}

// Index of the rectangle in rects that overlaps winRect most (the first of
// equals), or -1 when none overlaps.
function bestScreenIndex(rects, winRect) {
    var best = -1
    var bestArea = 0
    for (var i = 0; i < rects.length; ++i) {
        var area = rectIntersectionArea(winRect, rects[i])
        if (area > bestArea) {
            bestArea = area
            best = i
        }
    }
    return best
}

// Saved geometry counts only when all three values are set.
function hasSavedGeometry(x, y, h) {
    function ok(v) { return v !== undefined && v !== null && v !== -1 }
    return ok(x) && ok(y) && ok(h)
}

// Where the window goes on screen r (x, y, width, height) with a margin of
// 10: x clamped, the height cut to the screen, y clamped. height is the
// height after the window's own limits (minH, maxH) apply.
function placeOnScreen(r, x, y, h, winWidth, minH, maxH) {
    var m = 10
    var out = {}
    out.x = clamp(x, r.x + m, r.x + r.width - winWidth - m)
    var height = Math.max(minH, Math.min(maxH, h))
    if (height > r.height - 2 * m) {
        out.height = r.height - 2 * m
        out.y = r.y + m
    } else {
        out.height = height
        out.y = clamp(y, r.y + m, r.y + r.height - height - m)
    }
    return out
}

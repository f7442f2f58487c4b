// The engine's paste of markup into the middle of a text can leave the caret
// one character short of the pasted text's end (so the next key lands inside
// the last pasted word) and turn the plain spaces at the pasted run's edges
// into no-break spaces. The text around the paste tells where its end is and
// which blanks were plain: both are put right once the paste is in.
// Runs in the application's own script world.
(function () {
    'use strict';
    if (window.qvPaste)
        return;
    const P = {};
    window.qvPaste = P;

    // The characters of the text nodes between two places, in order.
    function textRange(from, to) {
        const r = document.createRange();
        r.setStart(...from);
        r.setEnd(...to);
        return r.toString();
    }
    const bodyStart = () => [document.body, 0];
    const bodyEnd = () => [document.body, document.body.childNodes.length];

    function takesPlainText(t) {
        return t instanceof HTMLInputElement || t instanceof HTMLTextAreaElement;
    }

    // The text the clipboard's markup holds, as the engine lays it out:
    // blanks run together. A copy writes a plain blank at the edge of a run
    // of text as a span holding one no-break space, so that it survives: that
    // is a plain blank. null when there is no markup.
    function witness(data) {
        const html = data ? data.getData('text/html') : '';
        if (!html)
            return null;
        const doc = new DOMParser().parseFromString(html, 'text/html');
        if (!doc.body)
            return null;
        for (const span of doc.body.querySelectorAll('span')) {
            if (span.childNodes.length === 1 && span.textContent === '\u00a0')
                span.textContent = ' ';
        }
        return doc.body.textContent.replace(/[ \t\r\n\f]+/g, ' ');
    }

    // Where the paste starts: the characters before and after the selection
    // it replaces, and the blanks at both edges.
    let pending = null;
    document.addEventListener('paste', (e) => {
        pending = null;
        const sel = document.getSelection();
        const body = document.body;
        if (!window.qvBridge || !qvBridge.editing || !body || !sel || !sel.rangeCount
                || takesPlainText(e.target))
            return;
        const range = sel.getRangeAt(0);
        if (!body.contains(range.startContainer) || !body.contains(range.endContainer))
            return;
        const head = textRange(bodyStart(), [range.startContainer, range.startOffset]);
        const tail = textRange([range.endContainer, range.endOffset], bodyEnd());
        pending = { before: head.length, after: tail.length, headChar: head.slice(-1),
                    tailChar: tail.charAt(0), source: witness(e.clipboardData) };
    }, true);

    document.addEventListener('input', (e) => {
        const p = pending;
        pending = null;
        if (p && e.inputType === 'insertFromPaste' && document.body)
            settle(p);
    }, true);

    // The text nodes that hold the characters from first to last of the
    // body's text, each with the index of its first character.
    function nodesOver(first, last) {
        const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT
                                                 | NodeFilter.SHOW_CDATA_SECTION);
        const found = [];
        let at = 0;
        for (let t = walker.nextNode(); t && at <= last; t = walker.nextNode()) {
            if (at + t.data.length > first)
                found.push({ node: t, at: at });
            at += t.data.length;
        }
        return found;
    }

    // The node and offset of the character at index i, found by halves.
    function charAt(nodes, i) {
        let low = 0, high = nodes.length - 1;
        while (low <= high) {
            const mid = (low + high) >> 1, n = nodes[mid];
            if (i < n.at)
                high = mid - 1;
            else if (i >= n.at + n.node.data.length)
                low = mid + 1;
            else
                return { node: n.node, offset: i - n.at };
        }
        return null;
    }

    const blank = /[ \t\r\n\f\u00a0]/;
    const inlineDisplay = /^(inline|contents)/;
    // Replaced elements and line breaks stand between two characters as
    // something a blank beside them would collapse against.
    const breaksFlow = 'br, img, hr, input, select, textarea, button, iframe, object, embed,'
        + ' video, audio, canvas, svg, math, table';

    // Whether the two characters stand side by side in one line of text, so
    // that a plain blank between them shows as one.
    function sideBySide(a, b) {
        const r = document.createRange();
        r.setStart(a.node, a.offset + 1);
        r.setEnd(b.node, b.offset);
        const common = r.commonAncestorContainer;
        for (const c of [a, b]) {
            for (let el = c.node.parentElement; el && !el.contains(common);
                el = el.parentElement) {
                if (!inlineDisplay.test(getComputedStyle(el).display))
                    return false;
            }
        }
        return !r.cloneContents().querySelector(breaksFlow);
    }

    // A no-break space the paste made of a plain one goes back to plain
    // where it shows the same: between two characters of one line, in text
    // whose blanks collapse.
    function plainAgain(nodes, i) {
        const here = charAt(nodes, i);
        if (!here || here.node.data[here.offset] !== '\u00a0')
            return;
        const ws = getComputedStyle(here.node.parentElement).whiteSpace;
        if (ws !== 'normal' && ws !== 'nowrap')
            return;
        const left = charAt(nodes, i - 1), right = charAt(nodes, i + 1);
        if (!left || !right || blank.test(left.node.data[left.offset])
                || blank.test(right.node.data[right.offset])
                || !sideBySide(left, here) || !sideBySide(here, right))
            return;
        here.node.replaceData(here.offset, 1, ' ');
    }

    function settle(p) {
        const body = document.body;
        const run = body.textContent.length - p.before - p.after;
        if (run < 0)
            return;
        const end = p.before + run;
        const nodes = nodesOver(p.before - 2, end + 1);
        // The blanks as they were: the edges from the text around, the run
        // from the clipboard's markup when it holds the same characters.
        const source = p.source === null ? null
            : [p.source, p.source.trim()].find((s) => s.length === run);
        const wanted = (i) => i === p.before - 1 ? p.headChar
            : i === end ? p.tailChar : source ? source[i - p.before] : '';
        for (const n of nodes) {
            for (let k = n.node.data.indexOf('\u00a0'); k >= 0;
                k = n.node.data.indexOf('\u00a0', k + 1)) {
                const i = n.at + k;
                if (i >= p.before - 1 && i <= end && wanted(i) === ' ')
                    plainAgain(nodes, i);
            }
        }
        placeCaret(nodes, end);
    }

    // The caret stands where the pasted text ends: before the text that
    // followed the selection. One the engine put there stays as it is.
    function placeCaret(nodes, end) {
        const sel = document.getSelection();
        if (!sel || !sel.rangeCount || !sel.isCollapsed)
            return;
        const range = sel.getRangeAt(0);
        if (!document.body.contains(range.startContainer))
            return;
        const at = textRange(bodyStart(), [range.startContainer, range.startOffset]).length;
        if (at === end)
            return;
        let node = null, offset = 0;
        const moved = range.startOffset + end - at;
        if (range.startContainer.nodeType === Node.TEXT_NODE && moved >= 0
                && moved <= range.startContainer.data.length) {
            node = range.startContainer;
            offset = moved;
        } else {
            const n = nodes.find((x) => end >= x.at && end <= x.at + x.node.data.length);
            if (!n)
                return;
            node = n.node;
            offset = end - n.at;
        }
        const place = document.createRange();
        place.setStart(node, offset);
        place.collapse(true);
        sel.removeAllRanges();
        sel.addRange(place);
    }
})();

// A page being edited runs none of its scripts, so it is shown as a browser
// without scripts shows it: what its noscript elements hold takes effect.
// None of it reaches the document. Their style sheets and styles are adopted
// sheets; what they show stands in a shadow root of an element beside them,
// which no read of the document, no change record and no caret enters.
(function () {
    'use strict';
    if (window.qvScriptless)
        return;
    const S = {};
    window.qvScriptless = S;
    const xhtml = 'http://www.w3.org/1999/xhtml';
    // The elements that take a shadow root.
    const hostNames = new Set(['article', 'aside', 'blockquote', 'body', 'div', 'footer', 'h1',
                               'h2', 'h3', 'h4', 'h5', 'h6', 'header', 'main', 'nav', 'p',
                               'section', 'span']);

    let on = false;
    let mine = [];               // the adopted sheets in place
    const made = new Map();      // a sheet by its source and media
    const texts = new Map();     // a linked sheet's text by its address, once read
    const asked = new Set();     // addresses the view was asked to read
    let hosts = new Map();       // element -> its shadow root
    let parsed = new WeakMap();  // noscript -> what it holds, as made for its text
    const laid = new WeakMap();  // shadow root -> what it was laid out with
    const fixed = new CSSStyleSheet();
    fixed.replaceSync('.qv-shown { display: contents; }\n'
                      + '.qv-shown, .qv-shown * { -webkit-user-modify: read-only !important;'
                      + ' user-select: none !important; }');

    function isSheetLink(e) {
        const rel = (e.getAttribute('rel') || '').toLowerCase().split(/\s+/);
        return rel.includes('stylesheet') && !rel.includes('alternate') && e.hasAttribute('href');
    }

    // What a parser with scripts off makes of a noscript's content: its
    // style sheets and styles, and a box of the nodes it shows (none when it
    // shows nothing). A head's noscript ends the head at anything else.
    function contentOf(noscript, inHead) {
        const markup = noscript.firstElementChild ? noscript.innerHTML : noscript.textContent;
        const was = parsed.get(noscript);
        if (was && was.markup === markup && was.inHead === inHead)
            return was;
        const doc = new DOMParser().parseFromString((inHead ? '<head>' : '<body>') + markup,
                                                    'text/html');
        const styles = Array.from(doc.querySelectorAll('link, style'))
            .filter((e) => e.localName === 'style' || isSheetLink(e))
            .map((e) => ({ href: e.localName === 'link' ? e.getAttribute('href') : null,
                           text: e.textContent, media: e.getAttribute('media') || '' }));
        for (const e of doc.querySelectorAll('link, style, meta, title, base, script'))
            e.remove();
        const nodes = doc.body ? Array.from(doc.body.childNodes) : [];
        const content = { markup: markup, inHead: inHead, styles: styles,
                          box: nodes.length ? box(nodes) : null };
        parsed.set(noscript, content);
        return content;
    }

    function box(nodes) {
        const w = document.createElement('span');
        w.className = 'qv-shown';
        w.inert = true;
        w.setAttribute('contenteditable', 'false');
        for (const n of nodes)
            w.appendChild(document.importNode(n, true));
        return w;
    }

    // ---- style sheets -------------------------------------------------------

    // The engine reads an adopted sheet's addresses against the document:
    // those of a linked sheet are made whole against the sheet's own.
    const address = /url\(\s*(['"]?)([^'")]*)\1\s*\)/g;
    function placed(text, url) {
        return text.replace(address, (all, quote, ref) => {
            if (/^(data:|#)/i.test(ref))
                return all;
            try {
                return 'url(' + JSON.stringify(new URL(ref, url).href) + ')';
            } catch (err) {
                return all;
            }
        });
    }

    function sheetOf(text, url, media) {
        const key = url + '\n' + media + '\n' + text;
        if (!made.has(key)) {
            const s = new CSSStyleSheet({ media: media });
            s.replaceSync(url === document.baseURI ? text : placed(text, url));
            made.set(key, s);
        }
        return made.get(key);
    }

    function sheetsOf(contents) {
        const list = [];
        const wanted = [];
        for (const { styles } of contents) {
            for (const style of styles) {
                if (style.href === null) {
                    list.push(sheetOf(style.text, document.baseURI, style.media));
                    continue;
                }
                let url;
                try {
                    url = new URL(style.href, document.baseURI).href;
                } catch (err) {
                    continue;
                }
                if (texts.has(url))
                    list.push(sheetOf(texts.get(url), url, style.media));
                else if (!asked.has(url) && !wanted.includes(url))
                    wanted.push(url);
            }
        }
        for (const url of wanted)
            asked.add(url);
        if (wanted.length && window.qvBridge)
            qvBridge.readSheets(wanted);
        return list;
    }

    function adoptAll(list) {
        if (list.length === mine.length && list.every((s, i) => s === mine[i]))
            return;
        const others = document.adoptedStyleSheets.filter((s) => !mine.includes(s));
        mine = list;
        document.adoptedStyleSheets = list.concat(others);
    }

    // The texts of linked sheets the view read: [[address, text], ...].
    S.take = function (read) {
        for (const [url, text] of read)
            texts.set(url, text);
        if (on)
            refresh();
    };

    // ---- what a noscript shows ---------------------------------------------

    // Whether a node shows anything of its own.
    function rendered(n) {
        if (n.nodeType === Node.TEXT_NODE)
            return /\S/.test(n.data);
        return n.nodeType === Node.ELEMENT_NODE && n.localName !== 'noscript';
    }

    function canHost(e) {
        return !!e && e.namespaceURI === xhtml && hostNames.has(e.localName);
    }

    function nothingAround(n, step) {
        for (let s = n[step]; s; s = s[step]) {
            if (rendered(s))
                return false;
        }
        return true;
    }

    // Where a body's noscript shows its content: at the start or the end of
    // its parent when nothing stands before or after it there, else at the
    // start of the element after it or the end of the one before it. The
    // host's own children stay in one slot, so editing among them is
    // editing as ever. Null where no element beside it takes a shadow root.
    function placeOf(n) {
        const parent = n.parentElement;
        if (canHost(parent) && nothingAround(n, 'previousSibling'))
            return [parent, true];
        if (canHost(parent) && nothingAround(n, 'nextSibling'))
            return [parent, false];
        if (canHost(n.nextElementSibling) && n.nextElementSibling.localName !== 'noscript')
            return [n.nextElementSibling, true];
        if (canHost(n.previousElementSibling)
                && n.previousElementSibling.localName !== 'noscript')
            return [n.previousElementSibling, false];
        return null;
    }

    // The page's own sheets, so what is shown looks as the page styles it.
    function pageStyles() {
        return document.head ? Array.from(document.head.querySelectorAll('link, style'))
            .filter((e) => e.localName === 'style' || isSheetLink(e)) : [];
    }

    function layOut(host, place, styles) {
        let root = hosts.get(host);
        if (!root) {
            try {
                root = host.attachShadow({ mode: 'open' });
            } catch (err) {
                return;
            }
            hosts.set(host, root);
        }
        root.adoptedStyleSheets = [fixed].concat(mine);
        // Laid out again only when something changed, so what is shown does
        // not flicker as the host's children change.
        const shown = place.before.length + place.after.length > 0;
        const sources = shown ? styles : [];
        const now = sources.concat([null], place.before, [null], place.after);
        const was = laid.get(root);
        if (was && was.length === now.length && was.every((x, i) => x === now[i]))
            return;
        laid.set(root, now);
        const slot = document.createElement('slot');
        root.replaceChildren(...sources.map((e) => e.cloneNode(true)), ...place.before, slot,
                             ...place.after);
    }

    function refresh() {
        const body = document.body;
        const head = document.head;
        const contents = [];
        const places = new Map();  // host -> { before: [boxes], after: [boxes] }
        const at = (host) => {
            if (!places.has(host))
                places.set(host, { before: [], after: [] });
            return places.get(host);
        };
        for (const n of document.getElementsByTagName('noscript')) {
            if (n.namespaceURI !== xhtml)
                continue;
            const inHead = !!head && head.contains(n);
            const content = contentOf(n, inHead);
            contents.push(content);
            if (!content.box)
                continue;
            // What a head's noscript shows opens the body.
            const place = inHead ? (canHost(body) ? [body, true] : null) : placeOf(n);
            if (place)
                at(place[0])[place[1] ? 'before' : 'after'].push(content.box);
        }
        adoptAll(sheetsOf(contents));
        const styles = pageStyles();
        for (const host of new Set([...hosts.keys(), ...places.keys()])) {
            if (host.isConnected || places.has(host))
                layOut(host, places.get(host) || { before: [], after: [] }, styles);
            else
                hosts.delete(host);
        }
    }

    // A change that adds or takes a noscript, changes what one holds, or
    // changes the children around one, lays out again. Each parent is looked
    // at once however many of its children changed.
    function touches(records) {
        const holds = (n) => n.nodeType === Node.ELEMENT_NODE
            && (n.localName === 'noscript' || hosts.has(n) || !!n.querySelector('noscript'));
        const parents = new Set();
        for (const r of records) {
            if (r.type === 'characterData') {
                if (r.target.parentNode && r.target.parentNode.localName === 'noscript')
                    return true;
            } else if (Array.from(r.addedNodes).some(holds)
                       || Array.from(r.removedNodes).some(holds)) {
                return true;
            } else {
                parents.add(r.target);
            }
        }
        for (const t of parents) {
            if (t.localName === 'noscript' || hosts.has(t)
                    || (t.querySelector && t.querySelector(':scope > noscript')))
                return true;
        }
        return false;
    }

    const observer = new MutationObserver((records) => {
        if (on && touches(records))
            refresh();
    });

    // A fresh document being edited: shown as without scripts from now on.
    S.start = function () {
        on = true;
        hosts = new Map();
        parsed = new WeakMap();
        texts.clear();
        asked.clear();
        refresh();
        observer.disconnect();
        observer.observe(document, { subtree: true, childList: true, characterData: true });
    };
})();

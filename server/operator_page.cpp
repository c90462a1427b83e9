/*
 * Holds the operator statistics page as text built into the program and maps request targets to
 * its three files. The HTML loads the stylesheet and the script from fixed paths, and the script
 * fills the page by calling the JSON API under "/v1/". The operator types the key once; the script
 * keeps it in a variable, clears the input, and sends it with each call, so reloading the page
 * forgets it. In the lookup an account ID wins over a name when both are filled in.
 */
#include "server/operator_page.h"

namespace zr::server {
namespace {

// The element ids are the contract with the script, which looks them up by name: renaming one here
// without changing the script makes its lookup return null and the update throw. The zeros are
// placeholders until the first successful read. Script and style are separate files, and the page
// has no inline handlers, because the script attaches its listeners once the document is loaded.
// The length limit of 5 matches the account IDs that Credentials makes.
constexpr std::string_view kHtml = R"html(<!doctype html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<meta name="referrer" content="no-referrer">
<title>Zirurize statistics</title>
<link rel="stylesheet" href="/operator/page.css">
<script src="/operator/page.js" defer></script>
</head>
<body>
<main>
<h1>STATISTICS</h1>
<section id="keyPanel">
<label for="keyInput">OPERATOR KEY</label>
<input id="keyInput" type="password" autocomplete="off" spellcheck="false">
<button id="keyButton" type="button">USE KEY</button>
</section>
<section id="counts">
<p id="playerCount">TOTAL PLAYERS: 0</p>
<p id="playersToday">PLAYED (1/24) HOURS: 0/0</p>
<p id="playersHourly">CREATED (1/24) HOURS: 0/0</p>
<p id="themesLabel">PLAYERS WHO BOUGHT THEMES: 0</p>
<button id="refreshButton" type="button">REFRESH</button>
</section>
<section id="lookup">
<label for="idInput">ACCOUNT ID</label>
<input id="idInput" type="text" autocomplete="off" maxlength="5" spellcheck="false">
<label for="nameInput">NAME</label>
<input id="nameInput" type="text" autocomplete="off" spellcheck="false">
<button id="findButton" type="button">FIND</button>
<dl>
<dt>ID</dt><dd id="accountID"></dd>
<dt>NAME</dt><dd id="accountName"></dd>
<dt>THEMES</dt><dd id="accountThemes"></dd>
</dl>
</section>
<p id="statusLine" role="status"></p>
</main>
</body>
</html>
)html";

// The named delimiter lets the text hold quotes and parentheses freely; only the closing
// parenthesis followed by css and a quote ends it. The status line has a minimum height, so the
// layout does not jump when its message is cleared.
constexpr std::string_view kCss =
    R"css(body { font-family: sans-serif; background: #1d2230; color: #f2f2f2; margin: 0; }
main { max-width: 32rem; margin: 2rem auto; padding: 1rem 1.5rem; background: #2a3144; border-radius: 8px; }
h1 { font-size: 1.4rem; letter-spacing: 0.1em; }
section { margin: 1rem 0; padding-top: 0.5rem; border-top: 1px solid #46506a; }
label { display: block; font-size: 0.8rem; margin-top: 0.5rem; }
input { font-size: 1rem; padding: 0.3rem; width: 14rem; }
button { font-size: 0.9rem; margin-top: 0.5rem; padding: 0.3rem 0.8rem; background: #24ff41; border: 0; border-radius: 4px; }
p { margin: 0.3rem 0; font-weight: bold; }
dl { display: grid; grid-template-columns: 6rem 1fr; gap: 0.2rem; }
dd { margin: 0; font-weight: bold; }
#statusLine { color: #f2e750; min-height: 1.2rem; }
)css";

// Every figure and name from the server goes in through textContent, never as
// markup; the key lives in `operatorKey` only and travels as a header.
constexpr std::string_view kScript = R"js('use strict';
(function () {
  let operatorKey = '';
  const byId = (id) => document.getElementById(id);
  const show = (id, text) => { byId(id).textContent = String(text); };

  async function call(method, path, body) {
    const init = { method, headers: { 'Authorization': 'Operator ' + operatorKey }, cache: 'no-store',
                   credentials: 'omit', referrerPolicy: 'no-referrer' };
    if (body !== undefined) {
      init.headers['Content-Type'] = 'application/json';
      init.body = JSON.stringify(body);
    }
    const response = await fetch(path, init);
    if (response.status === 401) throw new Error('WRONG OPERATOR KEY!');
    if (!response.ok) throw new Error('THE SERVER ANSWERED ' + response.status + '!');
    return response.json();
  }

  function report(error) { show('statusLine', error.message); }

  async function GetUpdatedInfo() {
    if (operatorKey === '') return show('statusLine', 'ENTER THE OPERATOR KEY!');
    const counts = await call('GET', '/v1/statistics');
    show('playerCount', 'TOTAL PLAYERS: ' + counts.players);
    show('playersToday', 'PLAYED (1/24) HOURS: ' + counts.playedLastHour + '/' + counts.playedLastDay);
    show('playersHourly', 'CREATED (1/24) HOURS: ' + counts.createdLastHour + '/' + counts.createdLastDay);
    show('themesLabel', 'PLAYERS WHO BOUGHT THEMES: ' + counts.boughtThemes);
    show('statusLine', 'UPDATED ' + new Date().toLocaleTimeString());
  }

  function fill(found) {
    if (!found.exists) return show('statusLine', 'ACCOUNT NOT FOUND!');
    const account = found.document || {};
    const themes = Array.isArray(account.UnlockedThemes) ? account.UnlockedThemes.length : 0;
    show('accountID', typeof account.AccountID === 'string' ? account.AccountID : found.id);
    show('accountName', typeof account.DisplayName === 'string' ? account.DisplayName : '');
    show('accountThemes', themes);
    show('statusLine', '');
  }

  async function FindButton() {
    if (operatorKey === '') return show('statusLine', 'ENTER THE OPERATOR KEY!');
    const id = byId('idInput').value.trim();
    const name = byId('nameInput').value;
    if (id !== '') return fill(await call('GET', '/v1/documents/AccountInfo/' + encodeURIComponent(id.toUpperCase())));
    if (name !== '') return fill(await call('POST', '/v1/statistics/find', { name }));
  }

  function UseKey() {
    operatorKey = byId('keyInput').value;
    byId('keyInput').value = '';
    GetUpdatedInfo().catch(report);
  }

  document.addEventListener('DOMContentLoaded', () => {
    byId('keyButton').addEventListener('click', UseKey);
    byId('keyInput').addEventListener('keydown', (event) => { if (event.key === 'Enter') UseKey(); });
    byId('refreshButton').addEventListener('click', () => GetUpdatedInfo().catch(report));
    byId('findButton').addEventListener('click', () => FindButton().catch(report));
  });
})();
)js";

}  // namespace

// Matches the target against the known paths and gives the content type with the text. No file is
// opened, so a target can never name anything beyond these constants. An empty result is not an
// error: the session then tries the target as an API path.
std::optional<OperatorPage::File> OperatorPage::Find(std::string_view target) {
  // Drops the query, so "/operator/page.js?v=2" finds the script. Without a question mark, find
  // gives npos and the whole target stays.
  target = target.substr(0, target.find('?'));
  // Both spellings give the page without a redirect. That works because the page names its script
  // and stylesheet by absolute path, which does not depend on the trailing slash.
  if (target == "/operator/" || target == "/operator") return File{"text/html; charset=utf-8", kHtml};
  // The type matters here: the session sends nosniff with these files, and a browser then refuses
  // a script that is not labelled as one.
  if (target == "/operator/page.js") return File{"text/javascript; charset=utf-8", kScript};
  if (target == "/operator/page.css") return File{"text/css; charset=utf-8", kCss};
  // Comparison is exact and happens before any percent-decoding, so a different case or an escaped
  // letter does not match.
  return std::nullopt;
}

}  // namespace zr::server

// A static server for the web build's site on 127.0.0.1: the right types
// (.wasm as application/wasm, for streaming compilation), the service
// worker and page always re-checked, so a new build is seen, and a file's
// compressed twin (name.br, else name.gz, written by the build) sent with its
// Content-Encoding to a browser that accepts it.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.json': 'application/json',
};

// The encodings an Accept-Encoding header takes (those not weighted q=0).
function accepted(header) {
  const out = new Set();
  for (const part of (header || '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    if (name && !(q && Number(q.slice(2)) === 0)) out.add(name);
  }
  return out;
}

// The twin to send for `file`: [path, encoding], or null for the file itself.
function twin(file, header) {
  const takes = accepted(header);
  for (const [ext, encoding] of [['.br', 'br'], ['.gz', 'gzip']]) {
    if (takes.has(encoding) && fs.existsSync(file + ext)) return [file + ext, encoding];
  }
  return null;
}

// `onRequest(path, status, bytes, encoding)` hears of each answer (tests).
function serve(root, port, host = '127.0.0.1', onRequest = null) {
  const base = path.resolve(root);
  const server = http.createServer((req, res) => {
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    } catch (e) {
      res.writeHead(400).end();
      return;
    }
    if (name.endsWith('/')) name += 'index.html';
    const file = path.resolve(base, '.' + name);
    if (file !== base && !file.startsWith(base + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    const packed = twin(file, req.headers['accept-encoding']);
    const sent = packed ? packed[0] : file;
    fs.stat(sent, (err, stat) => {
      if (err || !stat.isFile()) {
        res.writeHead(404, {'Content-Type': 'text/plain'}).end('not found');
        if (onRequest) onRequest(name, 404, 0, '');
        return;
      }
      const ext = path.extname(file);
      const fresh = ext === '.html' || path.basename(file) === 'sw.js';
      // As any static server: a tag of the file as sent, so a check is answered without it.
      const tag = `"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}${packed ? '-' + packed[1] : ''}"`;
      const headers = {
        'Content-Type': TYPES[ext] || 'application/octet-stream',
        'Cache-Control': fresh ? 'no-cache' : 'public, max-age=0, must-revalidate',
        'ETag': tag,
        'Last-Modified': stat.mtime.toUTCString(),
        'Vary': 'Accept-Encoding',
      };
      if (packed) headers['Content-Encoding'] = packed[1];
      if (req.headers['if-none-match'] === tag) {
        res.writeHead(304, headers).end();
        if (onRequest) onRequest(name, 304, 0, packed ? packed[1] : '');
        return;
      }
      fs.readFile(sent, (readErr, body) => {
        if (readErr) {
          res.writeHead(500, {'Content-Type': 'text/plain'}).end('cannot read');
          if (onRequest) onRequest(name, 500, 0, '');
          return;
        }
        headers['Content-Length'] = body.length;
        res.writeHead(200, headers);
        res.end(body);
        if (onRequest) onRequest(name, 200, body.length, packed ? packed[1] : '');
      });
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve(server));
  });
}

module.exports = {serve, accepted};

if (require.main === module) {
  const args = process.argv.slice(2);
  const root = args[0];
  const portAt = args.indexOf('--port');
  const port = portAt >= 0 ? Number(args[portAt + 1]) : 8080;
  if (!root || !Number.isInteger(port) || port < 0 || port > 65535) {
    console.error('usage: serve.js SITE_DIR [--port N]');
    process.exit(2);
  }
  serve(root, port).then((server) => {
    console.log(`tapfort: http://127.0.0.1:${server.address().port}/`);
  }, (e) => {
    console.error(`cannot serve on 127.0.0.1:${port}: ${e.message}`);
    process.exit(1);
  });
}

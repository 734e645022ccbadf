#!/usr/bin/env python3
"""Serves the built page (build/web/site) on 127.0.0.1 as a static host would.

Every file is sent gzip-compressed when the browser accepts it and scripts/build-web.sh left
a precompressed NAME.gz beside it; each response carries an ETag, so a browser revalidates
its copy (304 when unchanged) instead of downloading it again. The page's files keep their
names from build to build, so none is cached for long without asking: "no-cache" on all,
which still lets the browser keep them and revalidate cheaply.

Usage: serve_web.py PORT SITE_DIR
"""
import email.utils
import http.server
import os
import sys

TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.json': 'application/json',
    '.wasm': 'application/wasm',
    '.data': 'application/octet-stream',
    '.png': 'image/png',
    '.webmanifest': 'application/manifest+json',
}


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = 'HTTP/1.1'  # keeps connections open between requests
    server_version = 'finbite-play-web'
    sys_version = ''
    site = '.'

    def log_message(self, format, *args):  # quiet: one line per error only
        pass

    def send_file(self, head):
        name = self.path.split('?', 1)[0].split('#', 1)[0].lstrip('/') or 'index.html'
        # Only the site's own files, by their plain names: no folders, no way out of it.
        if '/' in name or '\\' in name or name.startswith('.') or name.endswith('.gz'):
            return self.send_error(404)
        path = os.path.join(self.site, name)
        if not os.path.isfile(path):
            return self.send_error(404)
        ext = os.path.splitext(name)[1]
        gz = path + '.gz'
        accepts = 'gzip' in self.headers.get('Accept-Encoding', '')
        use_gz = accepts and os.path.isfile(gz)
        body_path = gz if use_gz else path
        st = os.stat(body_path)
        tag = '"%x-%x%s"' % (int(st.st_mtime_ns), st.st_size, '-gz' if use_gz else '')
        if self.headers.get('If-None-Match') == tag:
            self.send_response(304)
            self.send_header('ETag', tag)
            self.send_header('Cache-Control', 'no-cache')
            self.send_header('Vary', 'Accept-Encoding')
            self.end_headers()
            return
        self.send_response(200)
        self.send_header('Content-Type', TYPES.get(ext, 'application/octet-stream'))
        self.send_header('Content-Length', str(st.st_size))
        self.send_header('Cache-Control', 'no-cache')
        self.send_header('ETag', tag)
        self.send_header('Last-Modified', email.utils.formatdate(st.st_mtime, usegmt=True))
        self.send_header('Vary', 'Accept-Encoding')
        self.send_header('X-Content-Type-Options', 'nosniff')
        if use_gz:
            self.send_header('Content-Encoding', 'gzip')
        self.end_headers()
        if head:
            return
        with open(body_path, 'rb') as f:
            while True:
                chunk = f.read(1 << 16)
                if not chunk:
                    break
                self.wfile.write(chunk)

    def do_GET(self):
        try:
            self.send_file(False)
        except (BrokenPipeError, ConnectionResetError):
            pass

    def do_HEAD(self):
        self.send_file(True)


def main():
    port, site = int(sys.argv[1]), sys.argv[2]
    Handler.site = os.path.abspath(site)
    server = http.server.ThreadingHTTPServer(('127.0.0.1', port), Handler)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == '__main__':
    main()

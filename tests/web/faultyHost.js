// A host that fails as real ones do: in front of the site's own server, it passes every
// request through, except for the one file it is told to fail, which it answers with an HTTP
// error, cuts off halfway (headers and half the body, then the connection closes), or stalls
// (headers and half the body, then nothing more).
import { createServer, request } from "node:http";

// Resolves to { url, fault, close }; set fault to { file: "milfeda.wasm", how: 404 | "dropped"
// | "stalled" }, or null for a host that serves everything.
export function faultyHost(upstream) {
  const sockets = new Set();
  const host = { fault: null };
  const server = createServer((incoming, answer) => {
    const file = new URL(incoming.url, "http://host/").pathname.slice(1);
    const fault = host.fault?.file === file ? host.fault.how : null;
    if (typeof fault === "number") {
      answer.writeHead(fault, { "Content-Type": "text/plain; charset=utf-8", "Cache-Control": "no-store" });
      answer.end(`${fault}\n`);
      return;
    }
    const headers = { ...incoming.headers };
    // Always the whole file, so that a fault has bytes to cut: never "not modified".
    if (fault) {
      delete headers["if-none-match"];
      delete headers["if-modified-since"];
    }
    const onward = request(new URL(incoming.url, upstream), { method: incoming.method, headers }, (response) => {
      answer.writeHead(response.statusCode, response.headers);
      if (!fault) {
        response.pipe(answer);
        return;
      }
      const chunks = [];
      response.on("data", (chunk) => chunks.push(chunk));
      response.on("end", () => {
        const body = Buffer.concat(chunks);
        answer.write(body.subarray(0, Math.floor(body.length / 2)));
        // Cut: the browser sees a connection closed before the length it was promised.
        if (fault === "dropped") answer.socket.destroy();
      });
    });
    onward.on("error", () => answer.socket?.destroy());
    incoming.pipe(onward);
  });
  server.on("connection", (socket) => {
    sockets.add(socket);
    socket.on("close", () => sockets.delete(socket));
  });
  return new Promise((resolve, reject) => {
    server.on("error", reject);
    server.listen(0, "127.0.0.1", () => {
      host.url = `http://127.0.0.1:${server.address().port}/`;
      // Stalled connections stay open until the host closes.
      host.close = () => new Promise((done) => {
        for (const socket of sockets) socket.destroy();
        server.close(() => done());
      });
      resolve(host);
    });
  });
}

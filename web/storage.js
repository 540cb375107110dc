// The player's files between visits: the game's in-memory folder HOME copied to
// IndexedDB, each write committed with durability "strict" (on disk before it is
// reported done), and its small files (the save, the settings) also copied to
// localStorage at once, which a page going away still manages. Every copy carries
// a generation, one more at each write: at load the newer of the two wins, so a
// localStorage commit the browser had not yet made, or an IndexedDB write cut off,
// never brings back an older game.
//
// IndexedDB keeps the layout of emscripten's IDBFS (database named after the
// folder, store FILE_DATA, a path's {timestamp, mode, contents}), so saves kept by
// earlier versions of the page load as they are.
'use strict';
window.KorvaneStorage = (function () {
  const DB_VERSION = 21, STORE = 'FILE_DATA';
  const COPY_KEY = 'korvane-left-save';
  const COPY_LIMIT = 64 * 1024;  // screenshots stay out of localStorage's few megabytes

  // What the player's progress can count on: 'kept' (IndexedDB), 'copy' (only the
  // localStorage copy), 'lost' (nothing outlives the page).
  const KEPT = 'kept', COPY = 'copy', LOST = 'lost';

  function base64(bytes) {
    let s = '';
    for (let i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(s);
  }
  const unbase64 = (text) => Uint8Array.from(atob(text), (c) => c.charCodeAt(0));

  // localStorage, if the browser lets the page use it at all.
  function localStore() {
    try {
      const s = window.localStorage;
      s.setItem(COPY_KEY + '-probe', '1');
      s.removeItem(COPY_KEY + '-probe');
      return s;
    } catch (error) {
      return null;
    }
  }

  function openDatabase(name) {
    return new Promise((resolve) => {
      let request;
      try {
        request = indexedDB.open(name, DB_VERSION);
      } catch (error) {
        resolve({ error });
        return;
      }
      request.onupgradeneeded = () => {
        const tx = request.transaction, db = request.result;
        const store = db.objectStoreNames.contains(STORE) ? tx.objectStore(STORE) : db.createObjectStore(STORE);
        if (!store.indexNames.contains('timestamp')) store.createIndex('timestamp', 'timestamp', { unique: false });
      };
      request.onsuccess = () => resolve({ db: request.result });
      request.onerror = (event) => { event.preventDefault(); resolve({ error: request.error }); };
    });
  }

  function readAll(db) {
    return new Promise((resolve, reject) => {
      const entries = new Map();
      const tx = db.transaction(STORE, 'readonly');
      const cursor = tx.objectStore(STORE).openCursor();
      cursor.onsuccess = () => {
        const c = cursor.result;
        if (!c) return;
        entries.set(c.primaryKey, c.value);
        c.continue();
      };
      tx.oncomplete = () => resolve(entries);
      tx.onerror = tx.onabort = () => reject(tx.error);
    });
  }

  // What tells one state of a file from another: its time, its size and, for a small
  // file, its bytes (two saves in one millisecond differ in those).
  function signature(FS, path, stat) {
    const small = FS.isFile(stat.mode) && stat.size <= COPY_LIMIT;
    return stat.mtime.getTime() + ':' + stat.size + (small ? ':' + base64(FS.readFile(path)) : '');
  }

  // Everything below `home` in the in-memory file system: path -> {mode, mtime, signature}.
  function walk(FS, home) {
    const found = new Map();
    const visit = (dir) => {
      for (const name of FS.readdir(dir)) {
        if (name === '.' || name === '..') continue;
        const path = dir + '/' + name, stat = FS.stat(path);
        found.set(path, { mode: stat.mode, mtime: stat.mtime.getTime(), signature: signature(FS, path, stat) });
        if (FS.isDir(stat.mode)) visit(path);
      }
    };
    visit(home);
    return found;
  }

  function Storage(FS, home, log) {
    this.FS = FS;
    this.home = home;
    this.log = log;
    this.local = null;
    this.db = null;
    this.dbFailed = false;
    this.generation = 0;
    this.stored = new Map();  // path -> signature of what IndexedDB holds
    this.writing = null;
    this.again = false;
    this.onChange = () => {};
  }

  Storage.prototype.health = function () {
    if (this.db && !this.dbFailed) return KEPT;
    return this.local ? COPY : LOST;
  };

  Storage.prototype.setFailed = function (failed, why) {
    const before = this.health();
    this.dbFailed = failed;
    if (failed) this.log('korvane: the browser storage did not take the files: ' + why);
    if (this.health() !== before) this.onChange(this.health());
  };

  // The stores the browser allows, and what they hold put in HOME. Never throws:
  // a page that may keep nothing still plays.
  Storage.prototype.open = async function () {
    this.local = localStore();
    const opened = await openDatabase(this.home);
    if (opened.db) this.db = opened.db;
    else this.log('korvane: the browser storage could not be opened: ' + opened.error);
    await this.load();
  };

  // HOME emptied, then filled from IndexedDB and the localStorage copy, the newer
  // of each file.
  Storage.prototype.load = async function () {
    const FS = this.FS;
    const present = [...walk(FS, this.home).entries()].reverse();
    for (const [path, { mode }] of present) {
      if (FS.isDir(mode)) FS.rmdir(path);
      else FS.unlink(path);
    }
    this.stored.clear();
    let entries = new Map();
    if (this.db) {
      try {
        entries = await readAll(this.db);
      } catch (error) {
        this.log('korvane: the browser storage could not be read: ' + error);
      }
    }
    for (const path of [...entries.keys()].sort()) {
      const entry = entries.get(path);
      if (!path.startsWith(this.home + '/')) continue;
      try {
        if (FS.isDir(entry.mode)) FS.mkdirTree(path, entry.mode);
        else FS.writeFile(path, entry.contents);
        this.stored.set(path, signature(FS, path, FS.stat(path)));
        this.generation = Math.max(this.generation, entry.generation || 0);
      } catch (error) {
        this.log('korvane: ' + path + ' could not be read from the browser storage: ' + error);
      }
    }
    this.loadCopy(entries);
  };

  // The localStorage copy's files that are newer than IndexedDB's. (Earlier pages
  // kept one file there as {path, bytes}, newer than IndexedDB's when present.)
  Storage.prototype.loadCopy = function (entries) {
    let copy = null;
    try {
      const text = this.local && this.local.getItem(COPY_KEY);
      if (!text) return;
      copy = JSON.parse(text);
      if (copy.path) copy = { generation: Infinity, files: { [copy.path]: copy.bytes } };
      for (const [path, bytes] of Object.entries(copy.files)) {
        if (!path.startsWith(this.home + '/')) continue;
        const entry = entries.get(path);
        if (entry && (entry.generation || 0) >= copy.generation) continue;
        this.FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
        this.FS.writeFile(path, unbase64(bytes));
      }
      if (copy.generation !== Infinity) this.generation = Math.max(this.generation, copy.generation);
    } catch (error) {
      // What stands under that name is no copy of ours: IndexedDB's files stand.
      this.log('korvane: the save kept as the page went away could not be read: ' + error);
      try { this.local.removeItem(COPY_KEY); } catch (e) { /* nothing more to do */ }
    }
  };

  // A save point: the files as they are now, in localStorage at once and in
  // IndexedDB soon. Resolves once IndexedDB has them (or could not take them).
  Storage.prototype.save = function () {
    const files = walk(this.FS, this.home);
    const changed = [...files].filter(([path, f]) => this.stored.get(path) !== f.signature);
    const gone = [...this.stored.keys()].filter((path) => !files.has(path));
    if (changed.length === 0 && gone.length === 0) return this.writing || Promise.resolve();
    this.generation += 1;
    this.copy(files);
    if (!this.db) return Promise.resolve();
    if (this.writing) {
      this.again = true;
      return this.writing;
    }
    this.writing = this.write(files, changed, gone).then(() => {
      this.writing = null;
      if (this.again) {
        this.again = false;
        return this.save();
      }
    });
    return this.writing;
  };

  // The small files as one localStorage item; a copy that does not fit goes, so
  // that an older one is never taken for the newest.
  Storage.prototype.copy = function (files) {
    if (!this.local) return;
    const kept = {};
    for (const [path, f] of files) {
      if (this.FS.isFile(f.mode) && this.FS.stat(path).size <= COPY_LIMIT) kept[path] = base64(this.FS.readFile(path));
    }
    const text = JSON.stringify({ generation: this.generation, files: kept });
    try {
      this.local.setItem(COPY_KEY, text);
    } catch (error) {
      this.log('korvane: the local copy of the save could not be written: ' + error);
      try { this.local.removeItem(COPY_KEY); } catch (e) { /* nothing more to do */ }
    }
  };

  Storage.prototype.write = function (files, changed, gone) {
    return new Promise((resolve) => {
      let tx;
      const done = (failed, why) => {
        this.setFailed(failed, why);
        resolve();
      };
      try {
        tx = this.db.transaction(STORE, 'readwrite', { durability: 'strict' });
        const store = tx.objectStore(STORE);
        for (const [path, f] of changed) {
          const entry = { timestamp: new Date(f.mtime), mode: f.mode, generation: this.generation };
          if (this.FS.isFile(f.mode)) entry.contents = this.FS.readFile(path);
          store.put(entry, path);
        }
        for (const path of gone) store.delete(path);
      } catch (error) {
        done(true, error);
        return;
      }
      tx.oncomplete = () => {
        for (const [path, f] of changed) this.stored.set(path, f.signature);
        for (const path of gone) this.stored.delete(path);
        done(false);
      };
      tx.onabort = () => done(true, tx.error || 'the write was cut off');
    });
  };

  // The browser is asked once, at the first save and while the player's key press
  // or click still counts as theirs, not to drop the page's storage under pressure.
  let persistAsked = false, persistWaiting = false;
  function askToPersist() {
    if (persistAsked || persistWaiting || !navigator.storage || !navigator.storage.persist) return;
    const ask = () => {
      if (persistAsked) return;
      persistAsked = true;
      navigator.storage.persist().catch(() => {});
    };
    if (!navigator.userActivation || navigator.userActivation.isActive) ask();
    else {
      persistWaiting = true;
      for (const type of ['keydown', 'pointerdown']) window.addEventListener(type, ask, { once: true, capture: true });
    }
  }

  return {
    KEPT, COPY, LOST,
    // The storage for `home` in emscripten's FS, opened and loaded.
    open: async (FS, home, log) => {
      const storage = new Storage(FS, home, log);
      await storage.open();
      const save = storage.save.bind(storage);
      storage.save = () => {
        askToPersist();
        return save();
      };
      return storage;
    },
  };
})();

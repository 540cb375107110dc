// Run in the page (page.waitForFunction): the page's clock in ms once its canvas
// shows anything but black, else false. The canvas's own 800x600 pixels are read,
// not its scaled picture on the page.
export function canvasDrawn() {
  const c = document.getElementById('screen');
  const t = document.createElement('canvas');
  t.width = c.width;
  t.height = c.height;
  const x = t.getContext('2d');
  x.drawImage(c, 0, 0);
  return x.getImageData(0, 0, t.width, t.height).data.some((v, i) => i % 4 !== 3 && v !== 0) && performance.now();
}

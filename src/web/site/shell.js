// Starts the lesson and lends it the browser's event listeners; everything else is the program's.
'use strict';
(function () {
  // The board's letters are drawn on a canvas, which does not wait for a font: both faces are
  // loaded first. Should one fail, the lesson still starts, drawn with what the browser has.
  const faces = ['16px "Lesson Gothic"', 'bold 16px "Lesson Gothic"'].map((f) => document.fonts.load(f).catch(() => {}));
  Promise.all([createLessonModule(), ...faces]).then(([lesson]) => {
    // The program names each listener by a number and receives the event with it.
    lesson.listen = (target, type, id, options) =>
      target.addEventListener(type, (event) => lesson.dispatch(id, event), options);
    lesson.start(document.getElementById('stage'));
    window.lessonModule = lesson;
  });
})();

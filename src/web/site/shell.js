// Starts the lesson and lends it the browser's event listeners; everything else is the program's.
'use strict';
(function () {
  createLessonModule().then((lesson) => {
    // The program names each listener by a number and receives the event with it.
    lesson.listen = (target, type, id, options) =>
      target.addEventListener(type, (event) => lesson.dispatch(id, event), options);
    lesson.start(document.getElementById('stage'));
    window.lessonModule = lesson;
  });
})();

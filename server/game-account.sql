-- The rights of the game's account: it may call the three routines and read
-- the score tables' public columns, nothing else: no INSERT, UPDATE or
-- DELETE, no other table or schema, not the player rows (whose online ids let
-- a client submit) nor which submission made a row. The routines write with
-- their definer's rights.
--
-- Create the account first, with a password of your own, for example
--     CREATE USER 'brolm_game'@'%' IDENTIFIED BY '...';
-- then run this file in the highscore schema as an administrator (replace
-- 'brolm_game'@'localhost' below by the account's host part if it differs).

GRANT EXECUTE ON FUNCTION uniqueID TO 'brolm_game'@'localhost';
GRANT EXECUTE ON PROCEDURE SUBMIT TO 'brolm_game'@'localhost';
GRANT EXECUTE ON PROCEDURE SUBMIT_CATEGORY TO 'brolm_game'@'localhost';
GRANT SELECT (name, score, time, block3h, day, week, month) ON novicev
  TO 'brolm_game'@'localhost';
GRANT SELECT (name, score, time, block3h, day, week, month) ON amateurv
  TO 'brolm_game'@'localhost';
GRANT SELECT (name, score, time, block3h, day, week, month) ON professionalv
  TO 'brolm_game'@'localhost';

-- The rights of the score service's account beyond the game's
-- (server/game-account.sql, applied to it first): it may also read which
-- submission made a row, so that a score sent again is answered as already
-- recorded. Run it in the highscore schema as an administrator, after
-- replacing 'brolm_service'@'localhost' by the account's host part if it
-- differs.

GRANT SELECT (submission) ON novicev TO 'brolm_service'@'localhost';
GRANT SELECT (submission) ON amateurv TO 'brolm_service'@'localhost';
GRANT SELECT (submission) ON professionalv TO 'brolm_service'@'localhost';
